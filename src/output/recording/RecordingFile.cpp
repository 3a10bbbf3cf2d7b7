/*
 * Writes the pictures and sound of a take through one VideoWriter, file after file. Writing a
 * picture drives it all: it closes a part that is due, opens a file if none is open, then writes,
 * and a failure closes the file and puts off the next attempt. Counts are in frame slots from the
 * take's first picture, so the time between two files shows up as dropped. finishPart() moves the
 * open file's numbers into the totals of the closed parts, and count() combines both.
 */
#include "output/recording/RecordingFile.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr auto kRetryInterval = 1s;
constexpr int64_t kBytesPerMiB = 1 << 20;

std::string muxerFor(const std::string& container)
{
    if (container == "mp4" || container == "mov" || container == "flv")
        return container;
    return container == "ts" ? "mpegts" : "matroska";
}

std::string withSuffix(const std::filesystem::path& path, const std::string& suffix)
{
    return path.parent_path() / (path.stem().string() + suffix + path.extension().string());
}

/// Leaves the folder as it was before a file failed to open.
void undoOpening(const std::string& path, const QString& earlierTake)
{
    const QString file = QString::fromStdString(path);
    // QFile::rename() does not overwrite, so a partly opened file has to go before the earlier
    // take can have its name back.
    if (QFileInfo(file).isFile())
        QFile::remove(file);
    if (!earlierTake.isEmpty())
        QFile::rename(earlierTake, file);
}

uint64_t inodeOf(const std::string& path)
{
    // 0 stands for a file that cannot be looked up, and currentName() reads it as unknown.
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? uint64_t(status.st_ino) : 0;
}

/// The pictures of a file that failed to be written, as far as they reached the disk.
int64_t picturesReadBack(const std::string& path)
{
    AVFormatContext* opened = nullptr;
    // The "file:" prefix keeps FFmpeg from taking a colon in the path for the end of a protocol
    // name.
    if (avformat_open_input(&opened, ("file:" + path).c_str(), nullptr, nullptr) < 0)
        return 0;
    const ffmpeg::InputContext input(opened);
    const ffmpeg::Packet packet(av_packet_alloc());
    int64_t pictures = 0;
    while (packet && av_read_frame(input.get(), packet.get()) >= 0) {
        // Counts packets without decoding them; the comparison adds 1 for video and 0 for sound.
        pictures += input->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        av_packet_unref(packet.get());
    }
    return pictures;
}

} // namespace

int64_t frameSlotsBetween(TimePoint from, TimePoint to, int fps)
{
    // At 60 frames a second, 40 ms are 2.4 slots and give 2. A time before the start gives 0.
    return std::max<int64_t>(0, std::llround(std::chrono::duration<double>(to - from).count() * fps));
}

std::string segmentFileName(const std::string& path, int part)
{
    return withSuffix(path, fmt::format("_{:03}", part));
}

RecordingFile::RecordingFile(RecordingConfig config, std::vector<AudioTrackConfig> audioTracks)
    : m_config(std::move(config)), m_audioConfigs(std::move(audioTracks))
{
}

bool RecordingFile::open(TimePoint now, bool pathInUse)
{
    // m_part starts at 0, so the first part ends in "_000". An attempt that fails to open leaves
    // the number as it is, and the next one tries the same name.
    m_path = m_config.segmentEnabled ? segmentFileName(m_config.outputPath, m_part) : m_config.outputPath;
    m_partStart = now;
    if (!openMuxer(pathInUse)) {
        m_nextAttempt = now + kRetryInterval;
        return false;
    }
    if (std::exchange(m_failing, false))
        Logger::get()->info("RecordingEngine: recording again, into '{}'", m_path);
    return true;
}

void RecordingFile::write(const AVFrameBundle& frame, TimePoint captured)
{
    // The take's clock starts with its first picture, as its file's does.
    if (!m_takeStart)
        m_takeStart = captured;
    // Comes before the check for an open file, so the picture that finds the part full becomes the
    // first one of the next part.
    if (m_writer.isOpen() && isSegmentDue(captured))
        finishPart();
    if (!m_writer.isOpen() && (captured < m_nextAttempt || !open(captured)))
        return;
    // Must be read before the write, while the file has no picture yet. A part whose first picture
    // comes 10 seconds into a take at 60 frames a second gets offset 600.
    if (!m_writer.firstCapture())
        m_partOffset = frameSlotsBetween(*m_takeStart, captured, m_config.encoder.fps);
    if (!m_writer.write(frame, captured)) {
        // Reported before finishPart(), whose own close may fail too: the first reason is the one
        // that count() passes on.
        reportFailure(m_writer.errorText());
        finishPart();
        m_nextAttempt = captured + kRetryInterval;
    }
}

void RecordingFile::write(const AudioBlock& block)
{
    // Sound is dropped while no file is open, and also when its key has no track, as after its
    // encoder failed to open.
    const auto track = std::ranges::find(m_audioTracks, block.key, &AudioTrack::key);
    if (m_writer.isOpen() && track != m_audioTracks.end())
        track->encodeAudio(block);
}

void RecordingFile::writeChapters(const std::vector<ChapterMarker>& markers, TimePoint end)
{
    if (m_config.container != "mkv" && m_config.container != "matroska")
        return;
    const auto intoPart = [this](TimePoint time) {
        // Chapter times are relative to the open part. If it began at 600 s, markers at 590 s and
        // 630 s give a first chapter from 0 to 30 s; a chapter that ended before the part is left
        // out.
        return std::max(std::chrono::duration_cast<std::chrono::microseconds>(time - m_partStart), 0us);
    };
    for (size_t i = 0; i < markers.size(); ++i) {
        const TimePoint chapterEnd = i + 1 < markers.size() ? markers[i + 1].time : end;
        if (chapterEnd > m_partStart)
            m_writer.container().addChapter(markers[i].title, intoPart(markers[i].time), intoPart(chapterEnd));
    }
}

void RecordingFile::close()
{
    if (m_writer.isOpen())
        finishPart();
}

TakeCount RecordingFile::count(TimePoint end) const
{
    if (!m_takeStart)
        return {.failure = m_failure};
    // The count never falls below what the files already cover, even if the end lies earlier. With
    // 120 slots and 115 pictures kept, 5 are dropped.
    int64_t takeSlots = std::max(frameSlotsBetween(*m_takeStart, end, m_config.encoder.fps), m_closedSlots);
    if (m_writer.isOpen() && m_writer.firstCapture())
        takeSlots = std::max(takeSlots, m_partOffset + m_writer.slotsCovered());
    return {takeSlots, std::max<int64_t>(0, takeSlots - framesKept()), m_failure};
}

int64_t RecordingFile::framesKept() const
{
    // A closed file is already in the total, so the writer's number is added only while its file
    // is open.
    return m_keptInClosedParts + (m_writer.isOpen() ? m_writer.framesWritten() : 0);
}

std::string RecordingFile::currentName() const
{
    if (m_fileInode == 0 || inodeOf(m_path) == m_fileInode)
        return m_path;
    // Set aside by a later take of the same name: the file is the one in the folder that is still ours.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    // With the error code, a folder that cannot be read gives an empty loop instead of an
    // exception, and the original path is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        if (inodeOf(entry.path()) == m_fileInode)
            return (folder.empty() ? entry.path().filename() : entry.path()).string();
    }
    return m_path;
}

bool RecordingFile::openMuxer(bool pathInUse)
{
    const auto target = ContainerTarget::file(muxerFor(m_config.container), m_path);
    // The encoder is prepared before the earlier file is touched, so a failure here leaves the
    // folder unchanged.
    if (!m_writer.prepare(target, m_config.encoder)) {
        reportFailure("no video encoder opens");
        return false;
    }

    m_audioTracks.clear();
    std::vector<const AVCodecContext*> soundEncoders;
    for (const AudioTrackConfig& config : m_audioConfigs) {
        // Numbers count only the tracks that opened, from 1, so a failed sound encoder leaves no
        // gap.
        AudioTrack track(config, m_writer.container(), int(m_audioTracks.size()) + 1);
        if (track.openAudioEncoder(target.needsGlobalHeader()))
            soundEncoders.push_back(m_audioTracks.emplace_back(std::move(track)).encoder());
    }

    const std::optional<QString> earlierTake = setFileAside(QString::fromStdString(m_path), pathInUse);
    // No value means that the earlier file could not be moved; an empty name means that nothing
    // had to be.
    if (!earlierTake) {
        reportFailure("the earlier recording there cannot be renamed");
        return false;
    }
    if (!m_writer.open(target, soundEncoders)) {
        undoOpening(m_path, *earlierTake);
        reportFailure(m_writer.errorText());
        return false;
    }
    // Identifies the file after a rename, for currentName().
    m_fileInode = inodeOf(m_path);
    if (!earlierTake->isEmpty())
        Logger::get()->info("RecordingEngine: the earlier recording is now '{}'", *earlierTake);
    return true;
}

bool RecordingFile::isSegmentDue(TimePoint now)
{
    if (!m_config.segmentEnabled)
        return false;
    // Whole minutes only: 59 seconds count as 0. Either limit is enough to end the part.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - m_partStart).count();
    const int64_t mebibytes = m_writer.container().bytesWritten() / kBytesPerMiB;
    return (m_config.segmentMinutes > 0 && minutes >= m_config.segmentMinutes) ||
           (m_config.segmentSizeMb > 0 && mebibytes >= m_config.segmentSizeMb);
}

void RecordingFile::finishPart()
{
    // The tracks write into the writer's container, so they are flushed and dropped before it
    // closes.
    for (AudioTrack& track : m_audioTracks)
        track.flush();
    m_audioTracks.clear();
    const bool failed = !m_writer.close();
    if (failed)
        reportFailure(m_writer.errorText());
    // If 300 pictures were written but 280 can be read back after a failure, 280 are kept and the
    // other slots count as dropped.
    if (m_writer.firstCapture()) {
        // A write that failed lost what was waiting in the buffers: the file holds what reached the disk.
        m_keptInClosedParts +=
            failed ? std::min(picturesReadBack(m_path), m_writer.framesWritten()) : m_writer.framesWritten();
        m_closedSlots = std::max(m_closedSlots, m_partOffset + m_writer.slotsCovered());
    }
    ++m_part;
}

void RecordingFile::reportFailure(const std::string& reason)
{
    if (m_failure.empty())
        m_failure = reason;
    // Logs once per outage: the flag stays set through the retries until open() succeeds.
    if (!std::exchange(m_failing, true))
        Logger::get()->error("RecordingEngine: cannot write '{}': {}", m_path, reason);
}

} // namespace sorvane
