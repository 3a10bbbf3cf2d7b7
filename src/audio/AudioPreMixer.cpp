/*
 * Runs a timed mixing cycle on a thread of its own: it processes the channels, adds them to the
 * buses that their masks name and publishes the program bus to an output callback. Separate
 * mutexes guard the channel list, the stop flag and the callback, so replacing the callback does
 * not hold up a change to the channels. The output buffers are sized before the thread starts, and
 * stop() joins it before they can be sized again.
 */
#include "audio/AudioPreMixer.h"

#include "core/Logger.h"
#include "core/Time.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace sorvane {

AudioPreMixer::~AudioPreMixer()
{
    stop();
}

void AudioPreMixer::start(int sampleRate, int framesPerCycle)
{
    // A thread that can be joined means the mixer runs; it then keeps its old rate and block size.
    if (m_thread.joinable())
        return;
    for (std::vector<float>& buffer : m_outputBuffers)
        buffer.assign(size_t(framesPerCycle) * kStereo, 0.0f);
    m_frontIndex = 0;
    m_stopRequested = false;
    m_thread = std::thread(&AudioPreMixer::mixLoop, this, sampleRate, framesPerCycle);
    Logger::get()->info("AudioPreMixer started ({}Hz, {} frames/cycle)", sampleRate, framesPerCycle);
}

void AudioPreMixer::stop()
{
    if (!m_thread.joinable())
        return;
    {
        // Set under the mutex so that the change cannot fall between the thread's check and its
        // sleep, where the notification would be lost and the stop would have to wait for the
        // deadline.
        const std::lock_guard lock(m_stopMutex);
        m_stopRequested = true;
    }
    m_stopSignal.notify_one();
    // The lock is released by now, as the thread needs the same mutex to wake up and leave.
    m_thread.join();
    Logger::get()->info("AudioPreMixer stopped");
}

void AudioPreMixer::addChannel(SourceId id)
{
    // findChannel() locks m_channelMutex itself, so it has to finish before the lock below is
    // taken.
    if (findChannel(id))
        return;
    const std::lock_guard lock(m_channelMutex);
    // Allocated one by one, so a pointer from findChannel() stays valid when the list grows. Only
    // the channel's own removal ends it.
    m_channels.push_back(std::make_unique<Channel>(id));
    Logger::get()->debug("AudioPreMixer: added channel for source {}", id);
}

void AudioPreMixer::removeChannel(SourceId id)
{
    // The lock is held during a whole mixing pass, so a channel is not destroyed while it is being
    // processed.
    const std::lock_guard lock(m_channelMutex);
    if (std::erase_if(m_channels, [id](const auto& channel) { return channel->sourceId == id; }) > 0)
        Logger::get()->debug("AudioPreMixer: removed channel for source {}", id);
}

AudioPreMixer::Channel* AudioPreMixer::findChannel(SourceId id)
{
    return const_cast<Channel*>(std::as_const(*this).findChannel(id));
}

const AudioPreMixer::Channel* AudioPreMixer::findChannel(SourceId id) const
{
    // The lock covers the search, not the use of the result: a caller must not keep the pointer
    // beyond removeChannel().
    const std::lock_guard lock(m_channelMutex);
    const auto found = std::ranges::find(m_channels, id, &Channel::sourceId);
    return found == m_channels.end() ? nullptr : found->get();
}

std::vector<ChannelLevel> AudioPreMixer::channelLevels() const
{
    const std::lock_guard lock(m_channelMutex);
    std::vector<ChannelLevel> levels;
    levels.reserve(m_channels.size());
    for (const auto& channel : m_channels)
        levels.push_back({channel->sourceId, channel->peak.left, channel->peak.right});
    return levels;
}

void AudioPreMixer::setOutputCallback(OutputCallback callback)
{
    // publish() calls the callback under this mutex, so once this returns the old one is no longer
    // running. A callback must not replace itself from within, as it would wait for its own call.
    const std::lock_guard lock(m_outputMutex);
    m_outputCallback = std::move(callback);
}

void AudioPreMixer::mixLoop(int sampleRate, int frames)
{
    // Takes the frames as seconds first to stay in whole numbers: 480 frames at 48000 Hz are 480 s
    // divided by 48000, which is 10 ms.
    const auto period = std::chrono::nanoseconds(std::chrono::seconds(frames)) / sampleRate;
    // The schedule is absolute: after a late cycle the next ones run back to back until it is met again.
    for (TimePoint deadline = steadyNow() + period;; deadline += period) {
        mixChannelsIntoBuses(frames);
        for (Bus& bus : m_buses) {
            const std::vector<float>& block = bus.take(frames * kStereo);
            if (&bus == &programBus())
                publish(block);
        }

        std::unique_lock lock(m_stopMutex);
        // Returns true only for a stop. If the deadline has already passed it returns at once but
        // still checks the flag, so a mixer that is catching up can be stopped.
        if (m_stopSignal.wait_until(lock, deadline, [this] { return m_stopRequested; }))
            return;
    }
}

void AudioPreMixer::mixChannelsIntoBuses(int frames)
{
    const std::lock_guard lock(m_channelMutex);
    // Found out before the loop, because a single solo channel silences all the others, including
    // those ahead of it in the list.
    const bool anySolo = std::ranges::any_of(m_channels, [](const auto& channel) { return channel->solo.load(); });
    for (const auto& channel : m_channels) {
        if (anySolo && !channel->solo)
            continue;
        const std::vector<float>& block = channel->process(frames);
        // Read once, so that a change during the loop does not send one block by two different
        // masks.
        const unsigned mask = channel->busMask;
        for (size_t i = 0; i < kBusCount; ++i) {
            // Bit i stands for bus i: a mask of 1 reaches bus 0 only, and 0 reaches none.
            if (mask & (1u << i))
                m_buses[i].mixIn(block.data(), int(block.size()));
        }
    }
}

void AudioPreMixer::publish(const std::vector<float>& program)
{
    // The two buffers take turns, 0 after 1 and 1 after 0. The index changes only after the copy,
    // so it names a complete block.
    const size_t backIndex = 1 - m_frontIndex;
    std::vector<float>& buffer = m_outputBuffers[backIndex];
    // Copies without resizing, so the block must not be longer than the size that start() gave the
    // buffers.
    std::ranges::copy(program, buffer.begin());
    m_frontIndex = backIndex;

    const std::lock_guard lock(m_outputMutex);
    // The pointer is good for the duration of the call only, as a later cycle writes into the same
    // buffer again.
    if (m_outputCallback && !buffer.empty())
        m_outputCallback(buffer.data(), int(buffer.size()));
}

} // namespace sorvane
