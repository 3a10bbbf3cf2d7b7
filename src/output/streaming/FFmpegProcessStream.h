#pragma once

#include "core/StopSignal.h"
#include "core/Time.h"
#include "core/WorkQueue.h"
#include "output/streaming/FFmpegProcess.h"
#include "output/streaming/ProcessStreamConfig.h"
#include "output/streaming/ProcessStreamStatus.h"
#include "output/streaming/SoundAligner.h"
#include "sources/AVFrameBundle.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace sorvane {

/// One streaming channel: an ffmpeg process and the four threads around it. The pacer samples the newest picture at
/// the channel's frame rate, one writer scales the pictures into the child's standard input, another feeds the sound
/// through a FIFO, and a reader watches the child's messages.
///
/// The reader also waits for the child to exit once the channel stops, and reaps it, so that a child that takes its
/// time to finish the stream holds up nobody.
///
/// pushAudio() belongs to the audio callback, everything else to the GUI thread. Use a new object for each start.
class FFmpegProcessStream {
public:
    explicit FFmpegProcessStream(int channel = 0);

    /// Waits for the child to be reaped, three seconds at most.
    ~FFmpegProcessStream();

    /// True when the child was launched, or the channel is active already.
    bool start(const ProcessStreamConfig& config);

    /// Ends the threads that feed the child and lets it begin to finish, and returns at once.
    void stop();

    /// Stopped, and the child reaped.
    bool isFinished() const { return m_finished; }

    /// From start() until the stop, even after the child has died.
    bool isActive() const { return m_active; }

    void pushVideoFrame(FramePtr frame);

    /// @p count counts floats. Neither waits nor allocates.
    void pushAudio(const float* samples, int count);

    ProcessStreamState state() const { return m_state; }
    ProcessStreamStatus status() const;

private:
    bool launchProcess();
    void startStdinWriter();
    void videoPacerLoop();
    void audioWriterLoop();
    void stderrReaderLoop();
    void readMessages();
    bool writeAll(std::span<const std::byte> bytes);
    void parseStderrLine(const std::string& line);
    std::optional<int64_t> picturePosition(TimePoint now) const;
    void setLastError(std::string text);

    const int m_channel;
    ProcessStreamConfig m_config;
    FFmpegProcess m_process;
    TimePoint m_startTime;
    std::atomic<bool> m_active = false;
    std::atomic<ProcessStreamState> m_state = ProcessStreamState::Idle;
    StopSignal m_stop; ///< Raised by a stop, and by the writer when the child is gone.
    StopSignal m_inputsClosed;
    std::atomic<bool> m_finished = true;

    std::mutex m_frameMutex;
    FramePtr m_newestFrame;
    bool m_frameIsNew = false;

    SoundAligner m_sound;
    std::atomic<TimePoint> m_firstFrameTime = TimePoint::max();

    std::atomic<int> m_measuredFps = 0;
    std::atomic<int> m_bitrateKbps = 0;
    std::atomic<int> m_droppedFrames = 0;
    std::atomic<int> m_duplicatedFrames = 0;
    std::atomic<int64_t> m_bytesWritten = 0;
    mutable std::mutex m_errorMutex;
    std::string m_lastError;

    WorkQueue<FramePtr> m_stdinWriter;
    std::thread m_pacer;
    std::thread m_audioWriter;
    std::thread m_stderrReader;
};

} // namespace sorvane
