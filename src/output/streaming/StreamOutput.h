#pragma once

#include "core/StopSignal.h"
#include "core/Time.h"
#include "core/WorkQueue.h"
#include "output/VideoWriter.h"
#include "output/streaming/StreamConfig.h"

#include <atomic>
#include <string>

namespace sorvane {

/// One named output that encodes the program picture on a thread of its own and sends it to a peer, reconnecting when
/// the connection is lost. GUI thread only.
class StreamOutput {
public:
    explicit StreamOutput(std::string name, TimeSource now = steadyNow);
    ~StreamOutput() { stop(); }

    /// Waits for the peer, for a few seconds at most. False while it runs already.
    bool start(const StreamConfig& config);
    void stop();

    /// Only the newest few frames wait, so a slow peer costs frames and not delay.
    void pushFrame(FramePtr frame, uint64_t frameNumber);

    /// Also while it reconnects, until it gives up.
    bool isRunning() const { return m_running; }
    double currentKbps() const { return m_kbps; }

private:
    struct Picture {
        FramePtr frame;
        TimePoint captured;
        uint64_t number = 0;
    };

    bool openOutput();
    bool run(const Picture& picture);
    void countBytes(int64_t bytes, TimePoint now);
    bool reconnect();

    const std::string m_name;
    TimeSource m_now;
    StreamConfig m_config;
    ContainerTarget m_target;
    VideoWriter m_writer;
    std::atomic<bool> m_running = false;
    std::atomic<double> m_kbps = 0.0;
    int64_t m_bytesSent = 0;
    int64_t m_windowBytes = 0;
    TimePoint m_windowStart;
    StopSignal m_stop;
    WorkQueue<Picture> m_queue;
};

} // namespace sorvane
