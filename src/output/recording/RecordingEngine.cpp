/*
 * Routes control calls and pushed frames to at most two running recorders, each held by a slot.
 * start() fills a slot only once the recorder has opened its file, and stop() moves the recorder
 * on to m_finishing, where it stays until its files are whole. The slot pointer is thus the
 * recording state: while it is null, pushes to it are dropped. m_lastMainTake shares ownership, so
 * the main take can still be counted after it has left both places.
 */
#include "output/recording/RecordingEngine.h"

#include "core/Logger.h"
#include "output/recording/Recorder.h"

#include <algorithm>
#include <utility>

namespace sorvane {

RecordingEngine::RecordingEngine(TimeSource now) : m_now(std::move(now)) {}

RecordingEngine::~RecordingEngine()
{
    // Both slots must be emptied first: finishStoppedTakes() waits only for the takes in
    // m_finishing.
    stopRecording();
    stopSecondRecording();
    finishStoppedTakes();
}

bool RecordingEngine::startRecording(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks)
{
    if (!config.recordAudio)
        audioTracks.clear();
    return start(m_main, config, std::move(audioTracks));
}

void RecordingEngine::stopRecording()
{
    stop(m_main);
}

RecordingEngine::TakeCount RecordingEngine::mainTake() const
{
    return m_lastMainTake ? m_lastMainTake->count(m_now()) : TakeCount{};
}

bool RecordingEngine::isFinishing() const
{
    return std::ranges::any_of(m_finishing, [](const auto& recorder) { return !recorder->isWhole(); });
}

void RecordingEngine::finishStoppedTakes()
{
    for (const std::shared_ptr<Recorder>& recorder : m_finishing)
        recorder->waitUntilWhole();
    m_finishing.clear();
}

void RecordingEngine::pushVideoFrame(FramePtr frame, uint64_t frameNumber)
{
    // Runs before the check for a main recorder, so that whole takes are released even while
    // nothing records.
    forgetWholeTakes();
    if (m_main)
        m_main->push(Recorder::Picture{std::move(frame), m_now(), frameNumber});
}

uint64_t RecordingEngine::lastFrameNumber() const
{
    return m_main ? m_main->lastFrameNumber() : 0;
}

void RecordingEngine::pushSourceVideoFrame(SourceId source, FramePtr frame, uint64_t frameNumber)
{
    if (m_main && m_main->config().isoEnabled)
        m_main->push(Recorder::Picture{std::move(frame), m_now(), frameNumber, source});
}

void RecordingEngine::pushAudio(int key, const float* samples, int framesPerChannel, int channels, int sampleRate)
{
    // The sample range ends after framesPerChannel times channels floats: 1024 frames of 2
    // channels give 2048. Widening before the multiplication keeps the product out of int.
    if (m_main && m_main->config().recordAudio && samples && framesPerChannel > 0 && channels > 0)
        m_main->push(
            AudioBlock{key, {samples, samples + ptrdiff_t(framesPerChannel) * channels}, channels, sampleRate});
}

void RecordingEngine::addChapterMarker(std::string title)
{
    if (m_main)
        m_main->addChapterMarker({m_now(), std::move(title)});
}

bool RecordingEngine::startSecondRecording(const RecordingConfig& config)
{
    // Splitting and per-input files stay at their defaults, which are off, whatever the caller's
    // config says.
    return start(m_second, {config.outputPath, config.container, config.encoder}, {});
}

void RecordingEngine::stopSecondRecording()
{
    stop(m_second);
}

void RecordingEngine::pushSecondVideoFrame(FramePtr frame, uint64_t frameNumber)
{
    if (m_second)
        m_second->push(Recorder::Picture{std::move(frame), m_now(), frameNumber});
}

bool RecordingEngine::start(std::shared_ptr<Recorder>& slot, const RecordingConfig& config,
                            std::vector<AudioTrackConfig> tracks)
{
    if (slot)
        return false;
    forgetWholeTakes();
    auto recorder = std::make_shared<Recorder>(config, std::move(tracks));
    // The slot is still empty here, so isWritingTo() cannot find the new recorder itself. After a
    // failed start the slot stays null and mainTake() still answers for the previous take.
    if (!recorder->start(m_now(), isWritingTo(config.outputPath)))
        return false;
    slot = std::move(recorder);
    if (&slot == &m_main)
        m_lastMainTake = slot;
    return true;
}

void RecordingEngine::stop(std::shared_ptr<Recorder>& slot)
{
    if (!slot)
        return;
    // The count is told once the file is whole, as the file has it.
    Logger::get()->info("RecordingEngine: '{}' stopped", slot->config().outputPath);
    slot->finish(m_now());
    // The move leaves the slot null, which lets the next start() in at once, while this take is
    // still being encoded.
    m_finishing.push_back(std::move(slot));
}

bool RecordingEngine::isWritingTo(const std::string& path) const
{
    const auto writesThere = [&](const auto& recorder) {
        return recorder && !recorder->isWhole() && recorder->config().outputPath == path;
    };
    return writesThere(m_main) || writesThere(m_second) || std::ranges::any_of(m_finishing, writesThere);
}

void RecordingEngine::forgetWholeTakes()
{
    // A whole take's thread has nothing left to do but return.
    std::erase_if(m_finishing, [](const auto& recorder) { return recorder->isWhole(); });
}

} // namespace sorvane
