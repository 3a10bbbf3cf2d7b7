#include "output/recording/RecordingFile.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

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
    if (QFileInfo(file).isFile())
        QFile::remove(file);
    if (!earlierTake.isEmpty())
        QFile::rename(earlierTake, file);
}

} // namespace

std::string segmentFileName(const std::string& path, int part)
{
    return withSuffix(path, fmt::format("_{:03}", part));
}

RecordingFile::RecordingFile(RecordingConfig config, std::vector<AudioTrackConfig> audioTracks)
    : m_config(std::move(config)), m_audioConfigs(std::move(audioTracks))
{
}

bool RecordingFile::open(TimePoint now)
{
    m_path = m_config.segmentEnabled ? segmentFileName(m_config.outputPath, m_part) : m_config.outputPath;
    m_partStart = now;
    if (!openMuxer()) {
        m_nextAttempt = now + kRetryInterval;
        return false;
    }
    if (std::exchange(m_failing, false))
        Logger::get()->info("RecordingEngine: recording again, into '{}'", m_path);
    return true;
}

void RecordingFile::write(const AVFrameBundle& frame, TimePoint captured)
{
    if (m_writer.isOpen() && isSegmentDue(captured))
        finishPart();
    if (!m_writer.isOpen() && (captured < m_nextAttempt || !open(captured)))
        return;
    if (!m_writer.write(frame, captured)) {
        reportFailure(m_writer.errorText());
        finishPart();
        m_nextAttempt = captured + kRetryInterval;
    }
}

void RecordingFile::write(const AudioBlock& block)
{
    const auto track = std::ranges::find(m_audioTracks, block.key, &AudioTrack::key);
    if (m_writer.isOpen() && track != m_audioTracks.end())
        track->encodeAudio(block);
}

void RecordingFile::writeChapters(const std::vector<ChapterMarker>& markers, TimePoint end)
{
    if (m_config.container != "mkv" && m_config.container != "matroska")
        return;
    const auto intoPart = [this](TimePoint time) {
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

bool RecordingFile::openMuxer()
{
    const auto target = ContainerTarget::file(muxerFor(m_config.container), m_path);
    if (!m_writer.prepare(target, m_config.encoder)) {
        reportFailure("no video encoder opens");
        return false;
    }

    m_audioTracks.clear();
    std::vector<const AVCodecContext*> soundEncoders;
    for (const AudioTrackConfig& config : m_audioConfigs) {
        AudioTrack track(config, m_writer.container(), int(m_audioTracks.size()) + 1);
        if (track.openAudioEncoder(target.needsGlobalHeader()))
            soundEncoders.push_back(m_audioTracks.emplace_back(std::move(track)).encoder());
    }

    const std::optional<QString> earlierTake = setFileAside(QString::fromStdString(m_path));
    if (!earlierTake) {
        reportFailure("the earlier recording there cannot be renamed");
        return false;
    }
    if (!m_writer.open(target, soundEncoders)) {
        undoOpening(m_path, *earlierTake);
        reportFailure(m_writer.errorText());
        return false;
    }
    if (!earlierTake->isEmpty())
        Logger::get()->info("RecordingEngine: the earlier recording is now '{}'", *earlierTake);
    return true;
}

bool RecordingFile::isSegmentDue(TimePoint now)
{
    if (!m_config.segmentEnabled)
        return false;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - m_partStart).count();
    const int64_t mebibytes = m_writer.container().bytesWritten() / kBytesPerMiB;
    return (m_config.segmentMinutes > 0 && minutes >= m_config.segmentMinutes) ||
           (m_config.segmentSizeMb > 0 && mebibytes >= m_config.segmentSizeMb);
}

void RecordingFile::finishPart()
{
    for (AudioTrack& track : m_audioTracks)
        track.flush();
    m_audioTracks.clear();
    if (!m_writer.close())
        reportFailure(m_writer.errorText());
    ++m_part;
}

void RecordingFile::reportFailure(const std::string& reason)
{
    if (!std::exchange(m_failing, true))
        Logger::get()->error("RecordingEngine: cannot write '{}': {}", m_path, reason);
}

} // namespace sorvane
