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
/// the connection is lost. Connecting, the handshake and closing happen on that thread too: the caller never waits
/// for the peer. GUI thread only.
class StreamOutput {
public:
    enum class State { Idle, Connecting, Running, Closing };

    explicit StreamOutput(std::string name, TimeSource now = steadyNow);

    /// Waits for a close under way, a second or so at most.
    ~StreamOutput();

    /// Begins to connect, and returns at once. False unless it is idle.
    bool start(const StreamConfig& config);

    /// Begins to close, and returns at once: its thread writes the trailer and frees the encoder.
    void stop();

    /// Waits until a close under way has ended.
    void waitUntilClosed();

    /// Only the newest few frames wait, so a slow peer costs frames and not delay.
    void pushFrame(FramePtr frame, uint64_t frameNumber);

    State state() const { return m_state; }

    /// Connected, also while it reconnects, until it gives up.
    bool isRunning() const { return m_state == State::Running; }

    /// Holds a thread and an encoder: it connects, runs or closes.
    bool isBusy() const { return m_state != State::Idle; }
    double currentKbps() const { return m_kbps; }

private:
    /// What the thread does next. Connecting and closing cost nothing, so pictures never push them out of the queue.
    struct Step {
        enum class Kind { Connect, Picture, Close };

        Kind kind = Kind::Picture;
        FramePtr frame;
        TimePoint captured;
        uint64_t number = 0;
    };

    bool handle(const Step& step);
    bool connect();
    bool openOutput();
    bool lookUpHost();
    bool run(const Step& picture);
    void countBytes(int64_t bytes, TimePoint now);
    bool reconnect();
    void useTimeout(std::chrono::milliseconds timeout);
    void finish();

    const std::string m_name;
    TimeSource m_now;
    StreamConfig m_config;
    ContainerTarget m_target;
    VideoWriter m_writer;
    std::atomic<State> m_state = State::Idle;
    std::atomic<double> m_kbps = 0.0;
    int64_t m_bytesSent = 0;
    int64_t m_windowBytes = 0;
    TimePoint m_windowStart;
    StopSignal m_stop;
    WorkQueue<Step> m_queue;
};

} // namespace sorvane
