#include "output/recording/RecordingEngine.h"

#include "output/recording/Recorder.h"

#include <utility>

namespace sorvane {

RecordingEngine::RecordingEngine(TimeSource now) : m_now(std::move(now)) {}

RecordingEngine::~RecordingEngine()
{
    stopRecording();
    stopSecondRecording();
}

bool RecordingEngine::startRecording(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks)
{
    if (!config.recordAudio)
        audioTracks.clear();
    return start(m_main, config, std::move(audioTracks));
}

void RecordingEngine::stopRecording(Finish finish)
{
    stop(m_main, finish);
}

void RecordingEngine::pushVideoFrame(FramePtr frame, uint64_t frameNumber)
{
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
    return start(m_second, {config.outputPath, config.container, config.encoder}, {});
}

void RecordingEngine::stopSecondRecording(Finish finish)
{
    stop(m_second, finish);
}

void RecordingEngine::pushSecondVideoFrame(FramePtr frame, uint64_t frameNumber)
{
    if (m_second)
        m_second->push(Recorder::Picture{std::move(frame), m_now(), frameNumber});
}

bool RecordingEngine::start(std::unique_ptr<Recorder>& slot, const RecordingConfig& config,
                            std::vector<AudioTrackConfig> tracks)
{
    if (slot)
        return false;
    auto recorder = std::make_unique<Recorder>(config, std::move(tracks));
    if (!recorder->start(m_now()))
        return false;
    slot = std::move(recorder);
    return true;
}

void RecordingEngine::stop(std::unique_ptr<Recorder>& slot, Finish finish)
{
    if (slot) {
        m_finishing.push_back(std::async(std::launch::async, [recorder = std::move(slot), now = m_now()]() mutable {
            std::exchange(recorder, nullptr)->stop(now);
        }));
    }
    // Dropping a future waits for it.
    std::erase_if(m_finishing, [finish](const std::future<void>& stopped) {
        return finish == Finish::Now || stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

} // namespace sorvane
