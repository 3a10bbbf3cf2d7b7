#pragma once

#include "audio/AudioLevels.h"
#include "audio/PreMixerBus.h"
#include "audio/PreMixerChannel.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace sorvane {

/// Keeps a channel strip for each input and, on a thread of its own, sums the strips into eight buses.
/// It is where the inputs' mixer settings live; the sound that is heard does not pass through it.
/// Call it from the GUI thread.
class AudioPreMixer {
public:
    using Channel = PreMixerChannel;
    using Bus = PreMixerBus;

    /// Receives each block of the Program bus, on the mixing thread.
    using OutputCallback = std::function<void(const float* samples, int sampleCount)>;

    static constexpr size_t kBusCount = 8;

    AudioPreMixer() = default;
    ~AudioPreMixer();

    void start(int sampleRate, int framesPerCycle);
    void stop();

    void addChannel(SourceId id);
    void removeChannel(SourceId id);

    /// Null when there is none; valid until that channel is removed.
    Channel* findChannel(SourceId id);
    const Channel* findChannel(SourceId id) const;

    /// In the order in which the channels were added.
    std::vector<ChannelLevel> channelLevels() const;

    Bus& bus(size_t index) { return m_buses.at(index); }
    Bus& programBus() { return m_buses.front(); }

    void setOutputCallback(OutputCallback callback);

    /// The block published last. The mixing thread overwrites it two cycles later.
    std::span<const float> frontBuffer() const { return m_outputBuffers[m_frontIndex]; }

private:
    void mixLoop(int sampleRate, int frames);
    void mixChannelsIntoBuses(int frames);
    void publish(const std::vector<float>& program);

    mutable std::mutex m_channelMutex;
    std::vector<std::unique_ptr<Channel>> m_channels;
    std::array<Bus, kBusCount> m_buses{Bus("Program"), Bus("Preview"), Bus("Bus A"), Bus("Bus B"),
                                       Bus("Bus C"),   Bus("Bus D"),   Bus("Bus E"), Bus("Bus F")};

    std::array<std::vector<float>, 2> m_outputBuffers;
    std::atomic<size_t> m_frontIndex = 0;
    std::mutex m_outputMutex;
    OutputCallback m_outputCallback;

    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopRequested = false;
    std::thread m_thread;
};

} // namespace sorvane
