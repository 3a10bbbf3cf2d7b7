#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/PictureQueue.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace sorvane {

class MediaDecoder;
struct DecodedVideoFrame;

/// A clip that a thread of its own opens and decodes a few frames ahead of the position asked for.
/// Call it from one thread; only the destructor waits.
class StingerClip {
public:
    enum class Status { Opening, Ready, Failed };

    struct Shot {
        FramePtr frame;
        int64_t positionUs = 0; ///< The position asked for, or less when the decoder has not got that far.
    };

    explicit StingerClip(const QString& path);

    /// Ready means that the first frame is there. A failure has been logged.
    Status status() const;

    /// 0 when the file does not say.
    int64_t durationUs() const;

    /// The position may also move backwards.
    Shot shotAt(int64_t positionUs);

private:
    struct TimedFrame {
        FramePtr frame;
        int64_t endUs = 0;

        size_t bytes() const { return frame->pictureBytes(); }
    };

    void decodeThreadFunc(const std::stop_token& stop, const QString& path);
    void decodeAhead(const std::stop_token& stop, MediaDecoder& decoder);
    void enqueue(const DecodedVideoFrame& decoded);
    void dropPastFrames();

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    Status m_status = Status::Opening;
    int64_t m_durationUs = 0;
    int64_t m_wantedUs = 0;
    bool m_rewind = false;
    bool m_ended = false;
    PictureQueue<TimedFrame> m_frames; ///< The first is the one to show.
    FramePtr m_shown;
    std::jthread m_thread;
};

} // namespace sorvane
