#pragma once

#include "core/Time.h"
#include "output/VirtualCamera.h"
#include "output/streaming/FFmpegProcessStream.h"
#include "output/streaming/ProcessStreamConfig.h"
#include "output/streaming/StreamConfig.h"
#include "output/streaming/StreamOutput.h"
#include "sources/AVFrameBundle.h"
#include "sources/FramePool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sorvane {

class IRenderBackend;
struct Texture;

/// Owns every live output but the recorders: the named stream outputs, the ffmpeg streaming channels and the virtual
/// camera. It hands them the program and relaunches the channels that die. Unknown names and channels are ignored.
///
/// Outputs connect and close on their own threads: nothing here waits for a peer. A stopped output finishes on its
/// own, and is dropped on a later tick once it has.
///
/// pushAudioToChannels() belongs to the audio callback, everything else to the GUI thread.
class OutputManager {
public:
    /// A show needs a few; each holds an encoder of its own.
    static constexpr int kMostBusyOutputs = 8;
    /// The most named outputs kept, busy or not. A new name beyond them forgets the oldest that is idle.
    static constexpr int kMostKeptOutputs = kMostBusyOutputs;

    /// Only pushTexture() needs @p backend.
    explicit OutputManager(IRenderBackend* backend = nullptr, TimeSource now = steadyNow);
    ~OutputManager();

    /// A name that exists keeps its first configuration. When kMostKeptOutputs are kept already, the oldest idle one is
    /// forgotten; when none is idle, nothing is added.
    void addOutput(const std::string& name, const StreamConfig& config);
    void removeOutput(const std::string& name);

    /// Begins to connect it. True when it connects or runs afterwards; false for an unknown name, an output that is
    /// still closing, or when kMostBusyOutputs are busy already. One that fails to connect simply does not run.
    bool startOutput(const std::string& name);
    void stopOutput(const std::string& name);

    /// Named outputs that connect, run or are still closing, removed ones included.
    int busyOutputs() const;

    /// Whether an output goes by @p name, running or not.
    bool hasOutput(const std::string& name) const { return findOutput(name) != nullptr; }

    /// Idle for an unknown name.
    StreamOutput::State outputState(const std::string& name) const;

    /// The named outputs, the channels and the virtual camera.
    void stopAllOutputs();

    /// The names of the named outputs that run, in the order in which they were added.
    std::vector<std::string> outputStatuses() const;

    /// Whether a named output runs. Channels do not count.
    bool hasActiveOutputs() const;
    void pushVideoFrame(const FramePtr& frame, uint64_t frameNumber);
    void pushTexture(const Texture& texture, uint64_t frameNumber);

    /// Replaces a channel that runs under this index.
    bool startStreamChannel(int channel, ProcessStreamConfig config);
    void stopStreamChannel(int channel);
    void stopAllStreamChannels();

    /// Also true while a dead channel waits for its relaunch.
    bool isStreamChannelRunning(int channel) const;
    bool anyStreamChannelRunning() const;

    /// Null when there is none. Valid until the channel is stopped, restarted or relaunched.
    const FFmpegProcessStream* streamChannel(int channel) const;

    /// Why the channel's last start failed; empty when it did not.
    std::string channelLastError(int channel) const;
    void pushVideoToChannels(const FramePtr& frame);

    /// @p count counts floats. Neither waits nor allocates.
    void pushAudioToChannels(const float* samples, int count);

    /// Call on every render tick.
    void watchdogTick();

    /// Waits until every stopped output and channel has finished: for shutting down.
    void waitUntilClosed();

    bool startVirtualCamera(int width, int height, int fps);
    void stopVirtualCamera();
    bool isVirtualCameraRunning() const;
    void pushVirtualCameraFrame(const FramePtr& frame);

private:
    struct NamedOutput {
        std::string name;
        StreamConfig config;
        std::unique_ptr<StreamOutput> output;

        bool isRunning() const;
        bool isBusy() const;
    };

    struct Channel {
        std::unique_ptr<FFmpegProcessStream> stream;
        ProcessStreamConfig config;
        int attempts = 0;
        TimePoint nextRetry;
    };

    const NamedOutput* findOutput(const std::string& name) const;
    NamedOutput* findOutput(const std::string& name);
    void relaunch(int index, Channel& channel);
    void retire(std::unique_ptr<FFmpegProcessStream> stream);
    void dropFinished();

    IRenderBackend* m_backend;
    TimeSource m_now;
    std::vector<NamedOutput> m_outputs;
    std::vector<std::unique_ptr<StreamOutput>> m_closingOutputs; ///< Removed while they were busy.
    FramePool m_texturePool;
    std::mutex m_channelsMutex; ///< Held while the table or a stream pointer changes, and by the audio callback.
    std::map<int, Channel> m_channels;
    std::map<int, std::string> m_startErrors;
    std::vector<std::unique_ptr<FFmpegProcessStream>> m_closingChannels;
    std::unique_ptr<VirtualCamera> m_virtualCamera;
};

} // namespace sorvane
