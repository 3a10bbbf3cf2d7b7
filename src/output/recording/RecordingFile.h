#pragma once

#include "core/Time.h"
#include "output/VideoWriter.h"
#include "output/recording/AudioTrack.h"
#include "output/recording/RecordingConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace sorvane {

struct ChapterMarker {
    TimePoint time;
    std::string title;
};

/// What a take holds against the clock, in frame slots (sixtieths of a second at 60 frames a second) from its first
/// picture to its end: those the file will have a picture in, and those it will not.
struct TakeCount {
    int64_t frames = 0;  ///< The take's slots.
    int64_t dropped = 0; ///< Of those, the ones without a picture.
    std::string failure; ///< Why the take failed to write, empty while it did not.
};

/// The frame slots from @p from to @p to, to the nearest.
int64_t frameSlotsBetween(TimePoint from, TimePoint to, int fps);

/// "shows/take.mkv" gives "shows/take_007.mkv" for part 7.
std::string segmentFileName(const std::string& path, int part);

/// One recording on disk, in one file or in numbered parts. It never overwrites an earlier take, and after a failure
/// it carries on in a new file as soon as the disk lets it. One thread at a time.
class RecordingFile {
public:
    explicit RecordingFile(RecordingConfig config, std::vector<AudioTrackConfig> audioTracks = {});

    /// Opens the first file. Otherwise the first frame does. An earlier file in its place is set aside, also an empty
    /// one when @p pathInUse says that a take of ours still writes there.
    bool open(TimePoint now, bool pathInUse = false);

    void write(const AVFrameBundle& frame, TimePoint captured);
    void write(const AudioBlock& block);

    /// Each chapter lasts until the next one, the last until @p end.
    void writeChapters(const std::vector<ChapterMarker>& markers, TimePoint end);

    void close();

    /// Of the take until @p end. After close(), the frames lost to a failed write are counted too.
    TakeCount count(TimePoint end) const;

    /// The pictures kept so far, in every part.
    int64_t framesKept() const;

    /// The name of the last file now: it changes when a later take sets the file aside.
    std::string currentName() const;

private:
    bool openMuxer(bool pathInUse = false);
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
    std::string m_failure;
    std::optional<TimePoint> m_takeStart;
    int64_t m_partOffset = 0; ///< The slot of the open part's first frame in the take.
    int64_t m_keptInClosedParts = 0;
    int64_t m_closedSlots = 0;
    uint64_t m_fileInode = 0;
};

} // namespace sorvane
