#pragma once

#include "core/RetryRule.h"
#include "core/Time.h"
#include "output/streaming/FFmpegProcessStream.h"
#include "output/streaming/ProcessStreamConfig.h"
#include "sources/AVFrameBundle.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sorvane {

/// The ffmpeg streaming channels by index, and their relaunch when their child dies: from the configuration that
/// started them, with waits that grow by kRelaunches. A channel stopped or replaced finishes on its own thread, out
/// of the audio callback's way, and is dropped on a later tick once it has. Unknown channels are ignored.
///
/// pushAudio() belongs to the audio callback, everything else to the GUI thread.
class StreamChannels {
public:
    /// A channel is relaunched for as long as each relaunch starts.
    static constexpr RetryRule kRelaunches{std::chrono::seconds(2), std::chrono::seconds(15)};

    explicit StreamChannels(TimeSource now) : m_now(std::move(now)) {}

    /// Replaces a channel that runs under this index.
    bool start(int channel, ProcessStreamConfig config);
    void stop(int channel);
    void stopAll();

    /// Also true while a dead channel waits for its relaunch.
    bool isRunning(int channel) const;
    bool anyRunning() const;

    /// Null when there is none. Valid until the channel is stopped, restarted or relaunched.
    const FFmpegProcessStream* find(int channel) const;

    /// Why the channel's last start failed; empty when it did not.
    std::string lastError(int channel) const;

    void pushVideo(const FramePtr& frame);

    /// @p count counts floats. Neither waits nor allocates.
    void pushAudio(const float* samples, int count);

    /// Relaunches the channels whose child died, once their wait is over, and drops those that have finished.
    void watchdogTick();

    /// Forgets the stopped channels that have finished.
    void dropFinished();

    /// Waits until every stopped channel has finished: for shutting down.
    void waitUntilClosed() { m_closing.clear(); }

private:
    struct Channel {
        std::unique_ptr<FFmpegProcessStream> stream;
        ProcessStreamConfig config;
        int attempts = 0;
        TimePoint nextRetry;
    };

    void relaunch(int index, Channel& channel);
    void retire(std::unique_ptr<FFmpegProcessStream> stream);

    TimeSource m_now;
    std::mutex m_mutex; ///< Held while the table or a stream pointer changes, and by the audio callback.
    std::map<int, Channel> m_channels;
    std::map<int, std::string> m_startErrors;
    std::vector<std::unique_ptr<FFmpegProcessStream>> m_closing;
};

} // namespace sorvane
