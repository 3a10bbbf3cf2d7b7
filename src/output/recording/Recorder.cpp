#include "output/recording/Recorder.h"

#include "core/Logger.h"

#include <filesystem>

namespace sorvane {

Recorder::Recorder(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks)
    : m_config(config), m_program(config, std::move(audioTracks)), m_queue(kQueueBytes)
{
}

bool Recorder::start(TimePoint now)
{
    if (!m_program.open(now))
        return false;
    m_queue.start([this](const Job& job) {
        std::visit([this](const auto& content) { run(content); }, job);
        return !std::holds_alternative<Ending>(job);
    });
    return true;
}

void Recorder::finish(TimePoint now)
{
    // Costs nothing, so it pushes no picture out: the queue is worked off to its end first.
    m_queue.push(Ending{now}, 0);
}

void Recorder::run(const Ending& ending)
{
    m_program.writeChapters(m_markers, ending.time);
    m_program.close();
    for (const auto& [source, file] : m_inputs)
        file->close();
    Logger::get()->info("RecordingEngine: '{}' is whole", m_config.outputPath);
    m_whole = true;
}

void Recorder::push(Picture picture)
{
    if (!picture.frame || !picture.frame->hasPicture())
        return;
    const size_t bytes = picture.frame->pictureBytes();
    ++m_frames;
    enqueue(std::move(picture), bytes);
}

void Recorder::push(AudioBlock block)
{
    const size_t bytes = block.samples.size() * sizeof(float);
    enqueue(std::move(block), bytes);
}

void Recorder::enqueue(Job job, size_t bytes)
{
    const int dropped = m_queue.push(std::move(job), bytes);
    if (dropped > 0 && m_droppedFrames == 0)
        Logger::get()->warn("RecordingEngine: the encoder of '{}' cannot keep up, dropping frames",
                            m_config.outputPath);
    m_droppedFrames += dropped;
}

void Recorder::run(const Picture& picture)
{
    m_lastFrameNumber = picture.number;
    const AVFrameBundle& frame = *picture.frame;
    if (picture.source == kNoSource)
        return m_program.write(frame, picture.captured);

    std::unique_ptr<RecordingFile>& file = m_inputs[picture.source];
    if (!file)
        file = makeISORecorder(picture.source, frame.width, frame.height);
    file->write(frame, picture.captured);
}

std::unique_ptr<RecordingFile> Recorder::makeISORecorder(SourceId source, int width, int height) const
{
    const std::filesystem::path folder = m_config.isoDirectory.empty() ? "." : m_config.isoDirectory;
    RecordingConfig config{.outputPath = folder / fmt::format("source_{}.mkv", source), .encoder = m_config.encoder};
    // Subsampled colour needs even sides.
    config.encoder.width = width + width % 2;
    config.encoder.height = height + height % 2;
    return std::make_unique<RecordingFile>(std::move(config));
}

} // namespace sorvane
