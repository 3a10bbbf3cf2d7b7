/*
 * Keeps two mixers in step: the callback, which makes the sound, and the pre-mixer, which holds
 * the settings to be read back. Adding, removing, volume and mute go to both, the other settings
 * to the pre-mixer only. Starting and stopping leave the inputs in place, so they can be added
 * before the first start and are still there after a restart.
 */
#include "audio/AudioEngine.h"

#include "core/Decibels.h"
#include "core/Logger.h"
#include "engine/SourceRegistry.h"

#include <algorithm>

namespace sorvane {

AudioEngine::~AudioEngine()
{
    stop();
}

bool AudioEngine::start(int sampleRate, int framesPerBuffer)
{
    if (m_running)
        return true;

    m_preMixer.start(sampleRate, framesPerBuffer);
    if (!m_callback.start(sampleRate, framesPerBuffer)) {
        Logger::get()->error("AudioEngine: failed to initialise PortAudio callback");
        // Neither mixer is left running after a failure, so m_running speaks for both.
        m_preMixer.stop();
        return false;
    }
    m_running = true;
    Logger::get()->info("AudioEngine started ({}Hz, {} frames)", sampleRate, framesPerBuffer);
    return true;
}

void AudioEngine::stop()
{
    if (!m_running)
        return;
    m_callback.stop();
    m_preMixer.stop();
    m_running = false;
    Logger::get()->info("AudioEngine stopped");
}

void AudioEngine::addSource(SourceId id)
{
    m_preMixer.addChannel(id);
    // Without a registry the input gets its settings but no sound. A new input starts in the
    // callback with a gain of 1 and not muted.
    if (m_registry)
        m_callback.registerSource(id, m_registry->source(id));
}

void AudioEngine::removeSource(SourceId id)
{
    // Returns once no audio block uses the input any more.
    m_callback.unregisterSource(id);
    m_preMixer.removeChannel(id);
}

std::optional<float> AudioEngine::setVolumeDb(SourceId id, float volumeDb)
{
    // Checked before either mixer is touched, so a refused volume cannot reach only one of them.
    const std::optional<float> gain = finiteGain(volumeDb);
    if (!gain)
        return std::nullopt;

    if (auto* channel = m_preMixer.findChannel(id))
        channel->volumeDb = volumeDb;
    // The callback multiplies samples and needs the linear factor, while the channel above keeps
    // the decibels: 0 dB is stored there as 0 and here as 1. The gain is returned for an unknown
    // id too.
    m_callback.setSourceGain(id, *gain);
    return gain;
}

void AudioEngine::setPan(SourceId id, float pan)
{
    if (auto* channel = m_preMixer.findChannel(id))
        channel->pan = std::clamp(pan, -1.0f, 1.0f);
}

void AudioEngine::setMute(SourceId id, bool mute)
{
    if (auto* channel = m_preMixer.findChannel(id))
        channel->mute = mute;
    m_callback.setSourceMute(id, mute);
}

void AudioEngine::setSolo(SourceId id, bool solo)
{
    if (auto* channel = m_preMixer.findChannel(id))
        channel->solo = solo;
}

void AudioEngine::setBusMask(SourceId id, int mask)
{
    // Only the low eight bits are kept, so 257 is stored as 1.
    if (auto* channel = m_preMixer.findChannel(id))
        channel->busMask = uint8_t(mask);
}

void AudioEngine::setDelay(SourceId id, int frames)
{
    if (auto* channel = m_preMixer.findChannel(id))
        channel->setDelay(frames);
}

AudioLevels AudioEngine::levels() const
{
    AudioLevels levels{m_preMixer.channelLevels(), m_callback.masterPeakLeft(), m_callback.masterPeakRight()};
    // The pre-mixer only says which inputs there are: the sound passes through the callback.
    for (ChannelLevel& channel : levels.channels) {
        // An input that the callback does not know, for example because its table was full, reads
        // 0 here.
        channel.peakLeft = m_callback.peakLeft(channel.sourceId);
        channel.peakRight = m_callback.peakRight(channel.sourceId);
    }
    return levels;
}

} // namespace sorvane
