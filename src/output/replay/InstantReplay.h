#pragma once

#include "core/Time.h"
#include "sources/AVFrameBundle.h"
#include "sources/PictureQueue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sorvane {

/// One buffered picture, bottom row first.
struct ReplayFrame {
    PixelBuffer data;
    int width = 0;
    int height = 0;
    int stride = 0;
    int64_t timestampUs = 0;
    int angle = 0;

    size_t bytes() const { return size_t(stride) * size_t(height); }

    /// Shares the pixels.
    AVFrameBundle toBundle() const
    {
        return {.data = data, .width = width, .height = height, .stride = stride, .ptsUs = timestampUs};
    }
};

struct ReplayClip {
    int64_t inUs = 0;
    int64_t outUs = 0;
    float speed = 1.0f;
    int angle = 0;
};

/// Keeps the last seconds of the program, and of other angles, and plays a marked stretch of them back at a chosen
/// speed. Frames are shared, never copied. Any thread.
class InstantReplay {
public:
    static constexpr int kProgramAngle = 0;
    static constexpr size_t kMaxFramesPerAngle = queueBudget(PictureQueueKind::ReplayAngle).entries;
    /// The same at 1080p, for larger pictures. Frames shared with the program cost the same in memory.
    static constexpr size_t kMaxBytesPerAngle = queueBudget(PictureQueueKind::ReplayAngle).bytes;
    static constexpr double kMinSpeed = 0.1;
    static constexpr double kMaxSpeed = 2.0;
    static constexpr int kMinBufferSeconds = 10;
    static constexpr int kDefaultBufferSeconds = 30;
    static constexpr int kMaxBufferSeconds = 300;

    explicit InstantReplay(TimeSource now = steadyNow) : m_now(std::move(now)) {}

    void captureProgramFrame(const AVFrameBundle& frame, int64_t timestampUs);
    void captureAngleFrame(int angle, const AVFrameBundle& frame, int64_t timestampUs);

    /// Takes effect at the next capture.
    void setBufferDuration(int seconds);

    // Both mark the newest program frame.
    void markIn() { mark(&ReplayClip::inUs); }
    void markOut() { mark(&ReplayClip::outUs); }

    /// Always starts at the in mark.
    void play();
    void pause() { m_playing = false; }
    void stop();
    void setSpeed(float speed);
    void setAngle(int angle);
    int64_t playheadUs() const;

    /// Queued clips play one after the other once the playhead reaches the out mark.
    void queueClip(const ReplayClip& clip);
    void clearClips();
    int clipCount() const;

    /// Moves the playhead on by the time since the last call. Empty while not playing.
    std::shared_ptr<ReplayFrame> frameAtPlayhead();

    /// Encodes the clip's frames, at 60 a second, into the container that the file name asks for.
    bool exportClip(const std::string& path, const ReplayClip& clip) const;

private:
    void mark(int64_t ReplayClip::*point);
    void advancePlayhead();
    bool startNextClip();
    const ReplayFrame* findFrame(int64_t timeUs, int angle) const;

    TimeSource m_now;

    mutable std::mutex m_bufferMutex;
    std::map<int, PictureQueue<ReplayFrame>> m_angles;
    std::chrono::microseconds m_window = std::chrono::seconds(kDefaultBufferSeconds);

    mutable std::mutex m_playbackMutex; ///< Never held together with the other.
    std::atomic<bool> m_playing = false;
    ReplayClip m_current;
    int64_t m_playheadUs = 0;
    TimePoint m_lastAdvance;
    std::deque<ReplayClip> m_clips;
};

} // namespace sorvane
