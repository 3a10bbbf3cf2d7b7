#pragma once

#include "core/Time.h"
#include "output/NamedOutputs.h"
#include "output/StreamChannels.h"
#include "output/VirtualCamera.h"
#include "sources/AVFrameBundle.h"
#include "sources/FramePool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvane {

class IRenderBackend;
struct Texture;

/// Owns every live output but the recorders: the named stream outputs (NamedOutputs), the ffmpeg streaming channels
/// (StreamChannels, which relaunch those that die) and the virtual camera, and hands them the program. Unknown names
/// and channels are ignored.
///
/// Outputs connect and close on their own threads: nothing here waits for a peer. A stopped output finishes on its
/// own, and is dropped on a later tick once it has.
///
/// pushAudioToChannels() belongs to the audio callback, everything else to the GUI thread.
class OutputManager {
public:
    static constexpr int kMostBusyOutputs = NamedOutputs::kMostBusy;
    static constexpr int kMostKeptOutputs = NamedOutputs::kMostKept;

    /// Only pushTexture() needs @p backend.
    explicit OutputManager(IRenderBackend* backend = nullptr, TimeSource now = steadyNow);
    ~OutputManager();

    /// A name that exists keeps its first configuration. When kMostKeptOutputs are kept already, the oldest idle one is
    /// forgotten; when none is idle, nothing is added.
    void addOutput(const std::string& name, const StreamConfig& config) { m_named.add(name, config); }
    void removeOutput(const std::string& name) { m_named.remove(name); }

    /// Begins to connect it. True when it connects or runs afterwards; false for an unknown name, an output that is
    /// still closing, or when kMostBusyOutputs are busy already. One that fails to connect simply does not run.
    bool startOutput(const std::string& name) { return m_named.start(name); }
    void stopOutput(const std::string& name) { m_named.stop(name); }

    /// Named outputs that connect, run or are still closing, removed ones included.
    int busyOutputs() const { return m_named.busy(); }

    /// Whether an output goes by @p name, running or not.
    bool hasOutput(const std::string& name) const { return m_named.contains(name); }

    /// Idle for an unknown name.
    StreamOutput::State outputState(const std::string& name) const { return m_named.state(name); }

    /// The named outputs, the channels and the virtual camera.
    void stopAllOutputs();

    /// The names of the named outputs that run, in the order in which they were added.
    std::vector<std::string> outputStatuses() const { return m_named.running(); }

    /// Whether a named output runs. Channels do not count.
    bool hasActiveOutputs() const { return m_named.anyRunning(); }
    void pushVideoFrame(const FramePtr& frame, uint64_t frameNumber) { m_named.pushFrame(frame, frameNumber); }
    void pushTexture(const Texture& texture, uint64_t frameNumber);

    /// Replaces a channel that runs under this index.
    bool startStreamChannel(int channel, ProcessStreamConfig config)
    {
        return m_channels.start(channel, std::move(config));
    }
    void stopStreamChannel(int channel) { m_channels.stop(channel); }
    void stopAllStreamChannels() { m_channels.stopAll(); }

    /// Also true while a dead channel waits for its relaunch.
    bool isStreamChannelRunning(int channel) const { return m_channels.isRunning(channel); }
    bool anyStreamChannelRunning() const { return m_channels.anyRunning(); }

    /// Null when there is none. Valid until the channel is stopped, restarted or relaunched.
    const FFmpegProcessStream* streamChannel(int channel) const { return m_channels.find(channel); }

    /// Why the channel's last start failed; empty when it did not.
    std::string channelLastError(int channel) const { return m_channels.lastError(channel); }
    void pushVideoToChannels(const FramePtr& frame) { m_channels.pushVideo(frame); }

    /// @p count counts floats. Neither waits nor allocates.
    void pushAudioToChannels(const float* samples, int count) { m_channels.pushAudio(samples, count); }

    /// Call on every render tick.
    void watchdogTick();

    /// Waits until every stopped output and channel has finished: for shutting down.
    void waitUntilClosed();

    bool startVirtualCamera(int width, int height, int fps);
    void stopVirtualCamera();
    bool isVirtualCameraRunning() const;
    void pushVirtualCameraFrame(const FramePtr& frame);

private:
    IRenderBackend* m_backend;
    NamedOutputs m_named;
    FramePool m_texturePool;
    StreamChannels m_channels;
    std::unique_ptr<VirtualCamera> m_virtualCamera;
};

} // namespace sorvane
