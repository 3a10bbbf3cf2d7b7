#pragma once

#include "core/Time.h"
#include "output/VideoWriter.h"
#include "output/recording/AudioTrack.h"
#include "output/recording/RecordingConfig.h"

#include <string>
#include <vector>

namespace sorvane {

struct ChapterMarker {
    TimePoint time;
    std::string title;
};

/// "shows/take.mkv" gives "shows/take_007.mkv" for part 7.
std::string segmentFileName(const std::string& path, int part);

/// One recording on disk, in one file or in numbered parts. It never overwrites an earlier take, and after a failure
/// it carries on in a new file as soon as the disk lets it. One thread at a time.
class RecordingFile {
public:
    explicit RecordingFile(RecordingConfig config, std::vector<AudioTrackConfig> audioTracks = {});

    /// Opens the first file. Otherwise the first frame does.
    bool open(TimePoint now);

    void write(const AVFrameBundle& frame, TimePoint captured);
    void write(const AudioBlock& block);

    /// Each chapter lasts until the next one, the last until @p end.
    void writeChapters(const std::vector<ChapterMarker>& markers, TimePoint end);

    void close();

private:
    bool openMuxer();
    bool isSegmentDue(TimePoint now);
    void finishPart();
    void reportFailure(const std::string& reason);

    const RecordingConfig m_config;
    const std::vector<AudioTrackConfig> m_audioConfigs;
    VideoWriter m_writer;
    std::vector<AudioTrack> m_audioTracks;
    std::string m_path;
    int m_part = 0;
    TimePoint m_partStart;
    TimePoint m_nextAttempt;
    bool m_failing = false;
};

} // namespace sorvane
