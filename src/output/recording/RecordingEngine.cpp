#include "output/recording/RecordingEngine.h"

#include "output/recording/Recorder.h"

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

void RecordingEngine::stopRecording()
{
    if (!m_main)
        return;
    m_main->stop(m_now());
    m_lastFrameNumber = m_main->lastFrameNumber();
    m_main.reset();
}

void RecordingEngine::pushVideoFrame(FramePtr frame, uint64_t frameNumber)
{
    if (m_main)
        m_main->push(Recorder::Picture{std::move(frame), m_now(), frameNumber});
}

uint64_t RecordingEngine::lastFrameNumber() const
{
    return m_main ? m_main->lastFrameNumber() : m_lastFrameNumber;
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

void RecordingEngine::stopSecondRecording()
{
    if (m_second)
        m_second->stop(m_now());
    m_second.reset();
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

} // namespace sorvane
