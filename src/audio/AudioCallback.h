#pragma once

#include "audio/StereoBlock.h"
#include "sources/ISource.h"

#include <portaudio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace sorvane {

/// The real-time program mixer: sums the inputs with their gain and mute, meters them, and hands the clamped mix to
/// the default output device and to the streaming tap.
///
/// process() runs on the device's thread, where it neither locks, allocates nor logs. Everything else belongs to the
/// GUI thread.
class AudioCallback {
public:
    static constexpr int MAX_SOURCES = 32;

    /// Runs on the device's thread. @p sampleCount counts floats, two for each frame.
    using OutputTapFn = void (*)(const float* samples, int sampleCount, void* userData);

    struct OutputTap {
        OutputTapFn outputTapFn = nullptr;
        void* outputTapUserData = nullptr;
    };

    AudioCallback() = default;
    AudioCallback(const AudioCallback&) = delete;
    AudioCallback& operator=(const AudioCallback&) = delete;
    ~AudioCallback();

    bool start(int sampleRate, int framesPerBuffer);
    void stop();
    bool isStreamActive() const;
    int sampleRate() const { return m_sampleRate; }
    int framesPerBuffer() const { return m_framesPerBuffer; }

    /// An id that is registered already keeps its input, gain and mute.
    void registerSource(SourceId id, std::shared_ptr<ISource> source);

    /// Waits for the block in progress, so the input is always released here and never on the device's thread.
    void unregisterSource(SourceId id);

    void setSourceGain(SourceId id, float gain);
    void setSourceMute(SourceId id, bool mute);

    /// 0 for an id that is not registered, like its peaks.
    float sourceGain(SourceId id) const;
    float peakLeft(SourceId id) const;
    float peakRight(SourceId id) const;
    float masterPeakLeft() const { return m_masterPeak.left; }
    float masterPeakRight() const { return m_masterPeak.right; }

    /// Once either of these has returned, no call of the previous tap is running or will start.
    void setOutputTap(OutputTapFn function, void* userData);
    void clearOutputTap();
    OutputTap outputTap() const { return {m_tapFunction, m_tapUserData}; }

    /// Mixes one device block. @p userData is the AudioCallback.
    static int process(const void* input, void* output, unsigned long frameCount, const PaStreamCallbackTimeInfo* time,
                       PaStreamCallbackFlags flags, void* userData);

private:
    struct SourceSlot {
        SourceId id = kNoSource;        ///< GUI thread only.
        std::shared_ptr<ISource> owner; ///< GUI thread only.
        std::atomic<ISource*> source = nullptr;
        std::atomic<float> gain = 1.0f;
        std::atomic<bool> mute = false;
        SharedPeak peak;

        void assign(SourceId newId, std::shared_ptr<ISource> newOwner, float newGain, bool newMute);
    };

    /// What one block knows of a slot.
    struct Input {
        ISource* source;
        float gain;
        bool mute;
    };

    static constexpr size_t kScratchSize = 8192;
    static constexpr size_t kCacheLine = 64;

    std::optional<size_t> indexOf(SourceId id) const;
    void waitForBlockInProgress() const;

    size_t takeSnapshot(std::array<Input, MAX_SOURCES>& inputs) const;
    void mixBlock(std::span<float> mix);
    std::optional<StereoPeak> mixInput(const Input& input, std::span<float> mix);

    PaStream* m_stream = nullptr;
    int m_sampleRate = kDefaultSampleRate;
    int m_framesPerBuffer = kDefaultFramesPerBuffer;
    bool m_scheduled = false; ///< Whether the stream's thread has its scheduling; touched only there once started.
    std::array<float, kScratchSize> m_scratch{};

    // Both counters, the table and the tap are sequentially consistent. Each thread writes its own word and then
    // reads the other's, so either the block sees a change or the GUI thread sees the block and waits for it.
    alignas(kCacheLine) std::atomic<uint32_t> m_tableSequence = 0; ///< Odd while the table is being changed.
    std::atomic<uint32_t> m_blockSequence = 0;                     ///< Odd while a block is being mixed.

    std::array<SourceSlot, MAX_SOURCES> m_table;
    std::atomic<size_t> m_count = 0;
    SharedPeak m_masterPeak;
    std::atomic<OutputTapFn> m_tapFunction = nullptr;
    std::atomic<void*> m_tapUserData = nullptr;
};

} // namespace sorvane
