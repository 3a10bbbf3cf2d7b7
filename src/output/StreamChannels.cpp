/*
 * Runs ffmpeg streams in a table that the GUI thread changes and the audio callback reads. The GUI
 * thread reads it without a lock, being the only one to change it; m_mutex covers just the moments
 * when the table or a stream pointer changes. Starting, stopping and freeing streams happen
 * outside the lock. A stream that leaves the table goes through retire() into m_closing, and
 * watchdogTick() drops it once it has finished.
 */
#include "output/StreamChannels.h"

#include "core/Logger.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace sorvane {

bool StreamChannels::start(int channel, ProcessStreamConfig config)
{
    // The old stream goes first, so when the new one fails to start, the index is left empty and
    // lastError() tells why.
    stop(channel);
    config.protocol = config.protocolFromUrl();
    auto stream = std::make_unique<FFmpegProcessStream>(channel);
    if (!stream->start(config)) {
        m_startErrors[channel] = stream->status().lastError;
        return false;
    }
    m_startErrors.erase(channel);

    // The node is built in a map of its own, so that merge() only relinks it and allocates nothing
    // under the lock. merge() skips an index that is taken, which is why stop() must have run
    // before.
    std::map<int, Channel> started;
    started.emplace(channel, Channel{std::move(stream), std::move(config)});
    const std::scoped_lock lock(m_mutex);
    m_channels.merge(started);
    return true;
}

void StreamChannels::stop(int channel)
{
    std::unique_lock lock(m_mutex);
    // extract() unlinks the node without freeing it; the stream is stopped after the lock is
    // released.
    auto removed = m_channels.extract(channel);
    lock.unlock();
    if (removed)
        retire(std::move(removed.mapped().stream));
}

void StreamChannels::stopAll()
{
    std::unique_lock lock(m_mutex);
    std::map<int, Channel> removed = std::exchange(m_channels, {});
    lock.unlock();
    for (auto& [index, channel] : removed)
        retire(std::move(channel.stream));
}

bool StreamChannels::isRunning(int channel) const
{
    const FFmpegProcessStream* stream = find(channel);
    return stream && stream->isActive();
}

bool StreamChannels::anyRunning() const
{
    return std::ranges::any_of(m_channels, [](const auto& entry) { return entry.second.stream->isActive(); });
}

const FFmpegProcessStream* StreamChannels::find(int channel) const
{
    const auto found = m_channels.find(channel);
    return found == m_channels.end() ? nullptr : found->second.stream.get();
}

std::string StreamChannels::lastError(int channel) const
{
    const auto found = m_startErrors.find(channel);
    return found == m_startErrors.end() ? std::string() : found->second;
}

void StreamChannels::pushVideo(const FramePtr& frame)
{
    for (const auto& [index, channel] : m_channels)
        channel.stream->pushVideoFrame(frame);
}

void StreamChannels::pushAudio(const float* samples, int count)
{
    // Losing a block while the table changes is better than making the sound card wait for the GUI thread.
    const std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock)
        return;
    // The lock is held for the whole loop, so no stream can be swapped out or retired while it
    // takes the samples.
    for (const auto& [index, channel] : m_channels)
        channel.stream->pushAudio(samples, count);
}

void StreamChannels::watchdogTick()
{
    dropFinished();
    for (auto& [index, channel] : m_channels) {
        const ProcessStreamState state = channel.stream->state();
        // Only a stream that gets as far as Live resets the count. One that starts and dies before
        // that keeps moving on to the later waits.
        if (state == ProcessStreamState::Live)
            channel.attempts = 0;
        else if (state == ProcessStreamState::Error && m_now() >= channel.nextRetry)
            relaunch(index, channel);
    }
}

void StreamChannels::dropFinished()
{
    std::erase_if(m_closing, [](const auto& stream) { return stream->isFinished(); });
}

void StreamChannels::relaunch(int index, Channel& channel)
{
    const std::chrono::milliseconds delay = kRelaunches.delayBefore(channel.attempts);
    ++channel.attempts;
    // This wait holds back the next relaunch, not the present one. A new channel's nextRetry is
    // the clock's epoch, so its first failure is acted on at the next tick.
    channel.nextRetry = m_now() + delay;
    Logger::get()->warn("OutputManager: stream ch{} down ('{}') — auto-reconnect attempt #{} (next retry in {}s)",
                        index, channel.stream->status().lastError, channel.attempts,
                        std::chrono::duration_cast<std::chrono::seconds>(delay).count());

    // When the new one does not start, the stopped one stays: it is idle, so it is never tried again.
    channel.stream->stop();
    auto stream = std::make_unique<FFmpegProcessStream>(index);
    if (!stream->start(channel.config))
        return;
    {
        const std::scoped_lock lock(m_mutex);
        channel.stream.swap(stream);
    }
    // After the swap this is the old stream.
    retire(std::move(stream));
    Logger::get()->info("OutputManager: stream ch{} relaunched", index);
}

/// Lets @p stream finish on its own thread, out of the audio callback's way.
void StreamChannels::retire(std::unique_ptr<FFmpegProcessStream> stream)
{
    stream->stop();
    m_closing.push_back(std::move(stream));
}

} // namespace sorvane
