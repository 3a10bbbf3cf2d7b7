#include "output/recording/Recorder.h"

#include "core/Logger.h"

#include <filesystem>

namespace sorvane {

Recorder::Recorder(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks)
    : m_config(config), m_program(config, std::move(audioTracks)), m_queue(kQueueBytes)
{
}

bool Recorder::start(TimePoint now, bool pathInUse)
{
    if (!m_program.open(now, pathInUse))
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
    m_end = now;
    m_queue.push(Ending{now}, 0);
}

TakeCount Recorder::count(TimePoint now) const
{
    const std::scoped_lock lock(m_countMutex);
    if (m_whole || !m_firstPicture)
        return m_published;
    const int64_t takeSlots =
        frameSlotsBetween(*m_firstPicture, std::min(now, m_end.value_or(now)), m_config.encoder.fps);
    // Before the take's end has been worked off, it waits in the queue behind the last picture.
    const int64_t queued = std::max<int64_t>(0, int64_t(m_queue.size()) - (m_end ? 1 : 0));
    // What is queued lands but for the pictures that come too close after another, which only a queue that has
    // dropped none can foresee.
    const int64_t kept = m_landingKnown ? std::min(m_landing, m_kept + queued) : m_kept + queued;
    return {takeSlots, std::max<int64_t>(0, takeSlots - kept), m_published.failure};
}

void Recorder::run(const Ending& ending)
{
    m_program.writeChapters(m_markers, ending.time);
    m_program.close();
    for (const auto& [source, file] : m_inputs)
        file->close();
    const TakeCount take = m_program.count(ending.time);
    const std::string name = m_program.currentName();
    if (!take.failure.empty())
        Logger::get()->error("RecordingEngine: '{}' failed: {}; the take lacks {} of {} frames", name, take.failure,
                             take.dropped, take.frames);
    else
        Logger::get()->log(take.dropped > 0 ? spdlog::level::warn : spdlog::level::info,
                           "RecordingEngine: '{}' is whole: the take lacks {} of {} frames", name, take.dropped,
                           take.frames);
    const std::scoped_lock lock(m_countMutex);
    m_published = take;
    m_whole = true;
}

void Recorder::publish(const TakeCount& count)
{
    m_kept = m_program.framesKept();
    if (count.failure.empty())
        return;
    const std::scoped_lock lock(m_countMutex);
    m_published.failure = count.failure;
}

void Recorder::push(Picture picture)
{
    if (!picture.frame || !picture.frame->hasPicture())
        return;
    const size_t bytes = picture.frame->pictureBytes();
    if (picture.source != kNoSource)
        return enqueue(std::move(picture), bytes);
    if (!m_firstPicture)
        m_firstPicture = picture.captured;
    // Where the file will place it, as its writer will.
    const int64_t due = frameSlotsBetween(*m_firstPicture, picture.captured, m_config.encoder.fps);
    if (const std::optional<int64_t> slot = frameSlotFor(due, m_nextSlot)) {
        m_nextSlot = *slot + 1;
        ++m_landing;
    }
    enqueue(std::move(picture), bytes);
}

void Recorder::push(AudioBlock block)
{
    const size_t bytes = block.samples.size() * sizeof(float);
    enqueue(std::move(block), bytes);
}

void Recorder::enqueue(Job job, size_t bytes)
{
    if (m_queue.push(std::move(job), bytes) == 0)
        return;
    m_landingKnown = false;
    if (!std::exchange(m_behind, true))
        Logger::get()->warn("RecordingEngine: the encoder of '{}' cannot keep up, dropping frames",
                            m_config.outputPath);
}

void Recorder::run(const Picture& picture)
{
    m_lastFrameNumber = picture.number;
    const AVFrameBundle& frame = *picture.frame;
    if (picture.source == kNoSource) {
        // Out of the queue, and not yet in the file: still on its way.
        m_kept = m_program.framesKept() + 1;
        m_program.write(frame, picture.captured);
        return publish(m_program.count(picture.captured));
    }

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
