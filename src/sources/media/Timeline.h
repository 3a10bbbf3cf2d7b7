#pragma once

#include "core/Time.h"
#include "sources/MediaDecoder.h"
#include "sources/PictureQueue.h"

#include <QSize>

#include <deque>
#include <mutex>

namespace sorvane {

/// One playing of a clip, from its start to its end.
struct ClipRun {
    int64_t startUs = 0; ///< On the timeline.
    int64_t durationUs = 0;
    QSize size{0, 0};
    double fps = 0.0;
};

/// A clock that runs on across loops and clips, and the pictures that are due on it. The picture is chosen when it
/// is asked for, so its timing does not depend on when the decode thread gets to run.
/// Any thread but the audio callback; the lock is held for a few pointer moves.
class Timeline {
public:
    explicit Timeline(TimeSource now);

    /// Sets the clock, and forgets every picture and run.
    void reset(int64_t timeUs);
    void setRunning(bool running);
    void nudge(int64_t offsetUs);
    int64_t timeUs() const;

    void addRun(const ClipRun& run);

    /// Due @p picture.ptsUs into the run added last. An empty picture blanks the output.
    void addPicture(const DecodedVideoFrame& picture);

    /// Whether fewer than @p maxCount pictures wait, weighing less than @p maxBytes, and none beyond @p untilUs.
    bool needsPicture(int64_t untilUs, size_t maxCount, size_t maxBytes);

    FramePtr currentPicture();
    /// The picture that follows the current one, if it is due by @p untilUs.
    FramePtr nextPicture(int64_t untilUs);
    uint64_t picturesShown();
    ClipRun currentRun();

    /// How far the current run has played.
    int64_t positionUs();

private:
    struct Waiting {
        int64_t dueUs = 0;
        std::shared_ptr<AVFrameBundle> frame;

        size_t bytes() const { return frame ? frame->pictureBytes() : 0; }
    };

    int64_t readClock() const;
    void catchUp();

    const TimeSource m_now;
    mutable std::mutex m_mutex;
    int64_t m_anchorUs = 0;
    TimePoint m_anchoredAt;
    bool m_running = false;
    std::deque<ClipRun> m_runs;
    PictureQueue<Waiting> m_waiting;
    FramePtr m_current;
    uint64_t m_shown = 0;
};

} // namespace sorvane
