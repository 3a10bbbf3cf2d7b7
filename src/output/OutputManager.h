#pragma once

#include "core/Time.h"
#include "output/VirtualCamera.h"
#include "output/streaming/FFmpegProcessStream.h"
#include "output/streaming/ProcessStreamConfig.h"
#include "output/streaming/StreamConfig.h"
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
class StreamOutput;
struct Texture;

/// Owns every live output but the recorders: the named stream outputs, the ffmpeg streaming channels and the virtual
/// camera. It hands them the program and relaunches the channels that die. Unknown names and channels are ignored.
///
/// pushAudioToChannels() belongs to the audio callback, everything else to the GUI thread.
class OutputManager {
public:
    /// Only pushTexture() needs @p backend.
    explicit OutputManager(IRenderBackend* backend = nullptr, TimeSource now = steadyNow);
    ~OutputManager();

    /// A name that exists keeps its first configuration.
    void addOutput(const std::string& name, const StreamConfig& config);
    void removeOutput(const std::string& name);

    /// An output that fails to start simply does not run.
    void startOutput(const std::string& name);
    void stopOutput(const std::string& name);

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
    };

    struct Channel {
        std::unique_ptr<FFmpegProcessStream> stream;
        ProcessStreamConfig config;
        int attempts = 0;
        TimePoint nextRetry;
    };

    NamedOutput* findOutput(const std::string& name);
    void relaunch(int index, Channel& channel);

    IRenderBackend* m_backend;
    TimeSource m_now;
    std::vector<NamedOutput> m_outputs;
    FramePool m_texturePool;
    std::mutex m_channelsMutex; ///< Held while the table or a stream pointer changes, and by the audio callback.
    std::map<int, Channel> m_channels;
    std::map<int, std::string> m_startErrors;
    std::unique_ptr<VirtualCamera> m_virtualCamera;
};

} // namespace sorvane
