#pragma once

#include "audio/Dynamics.h"
#include "audio/StereoBlock.h"
#include "audio/ThreeBandEq.h"
#include "sources/SourceId.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace sorvane {

/// One input's strip in the pre-mixer. process() and the three processors belong to the mixing thread; any thread may
/// use the rest.
class PreMixerChannel {
public:
    enum class ActivationMode { AlwaysOn = 0, Off = 1, WhileFlagSet = 2 };

    explicit PreMixerChannel(SourceId id) : sourceId(id) {}

    /// Also empties the delay line. A negative delay counts as none.
    void setDelay(int frames);
    int delayFrames() const { return m_delayFrames; }

    /// Queues interleaved samples as stereo: even channels are averaged into the left side, odd ones into the right.
    void pushSamples(const float* samples, int frames, int channels);
    int inputChannels() const { return m_inputChannels; }

    /// The next @p frames stereo frames, silent where nothing was queued. Valid until the next call.
    const std::vector<float>& process(int frames);

    const SourceId sourceId;
    std::atomic<float> volumeDb = 0.0f;
    std::atomic<float> pan = 0.0f;
    std::atomic<bool> mute = false;
    std::atomic<bool> solo = false;
    std::atomic<uint8_t> busMask = 1; ///< Bit k routes to bus k.
    std::atomic<ActivationMode> activationMode = ActivationMode::AlwaysOn;
    std::atomic<bool> activationFlag = false;
    std::atomic<bool> eqEnabled = false;
    std::atomic<bool> compressorEnabled = false;
    std::atomic<bool> gateEnabled = false;
    SharedPeak peak;

    ThreeBandEq equaliser;
    Compressor compressor;
    NoiseGate gate;

private:
    bool isAudible() const;
    void applyVolumeAndPan(std::span<float> block) const;
    void applyDelay(std::span<float> block);

    std::atomic<int> m_delayFrames = 0;
    std::atomic<int> m_inputChannels = kStereo;
    std::vector<float> m_block;

    std::mutex m_mutex; ///< Guards the queue and the delay line.
    std::vector<float> m_fifo;
    size_t m_readPosition = 0;
    std::vector<float> m_delayLine;
    size_t m_delayPosition = 0;
};

} // namespace sorvane
