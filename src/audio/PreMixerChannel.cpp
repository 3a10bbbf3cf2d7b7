/*
 * Queues one input's samples as stereo and turns them into blocks for the mixer. pushSamples()
 * appends to m_fifo and process() reads on from m_readPosition, so the two may use different
 * threads and block sizes; m_mutex guards what they share. An audible block passes through volume
 * and pan, delay, equaliser, compressor and gate in that order, and the peak is measured last.
 */
#include "audio/PreMixerChannel.h"

#include "core/Decibels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {
namespace {

/// How many consumed floats the queue keeps before it pays for erasing them.
constexpr size_t kCompactionThreshold = 65536;

// Of six channels, first = 0 averages 0, 2 and 4, and first = 1 averages 1, 3 and 5. @p first must
// be below @p channels, or the count is zero; pushSamples() therefore copies the left side for
// mono.
float meanOfEverySecond(const float* frame, int first, int channels)
{
    float sum = 0.0f;
    int count = 0;
    for (int channel = first; channel < channels; channel += 2, ++count)
        sum += frame[channel];
    return sum / float(count);
}

} // namespace

void PreMixerChannel::setDelay(int frames)
{
    const std::lock_guard lock(m_mutex);
    m_delayFrames = std::max(frames, 0);
    // A delay of 480 frames takes 481 frames, or 962 floats. The position restarts because the old
    // one may lie beyond a shorter line.
    m_delayLine.assign((size_t(m_delayFrames) + 1) * kStereo, 0.0f);
    m_delayPosition = 0;
}

void PreMixerChannel::pushSamples(const float* samples, int frames, int channels)
{
    if (!samples || frames <= 0 || channels < 1)
        return;
    m_inputChannels = channels;

    const std::lock_guard lock(m_mutex);
    for (int i = 0; i < frames; ++i, samples += channels) {
        const float left = meanOfEverySecond(samples, 0, channels);
        m_fifo.push_back(left);
        m_fifo.push_back(channels == 1 ? left : meanOfEverySecond(samples, 1, channels));
    }
    // process() only moves m_readPosition on. The consumed floats are dropped here, and not on
    // every push, because erasing shifts everything still queued.
    if (m_readPosition > kCompactionThreshold) {
        m_fifo.erase(m_fifo.begin(), m_fifo.begin() + ptrdiff_t(m_readPosition));
        m_readPosition = 0;
    }
}

const std::vector<float>& PreMixerChannel::process(int frames)
{
    m_block.assign(size_t(std::max(frames, 0)) * kStereo, 0.0f);

    const std::lock_guard lock(m_mutex);
    const std::span produced(m_block.data(), std::min(m_fifo.size() - m_readPosition, m_block.size()));
    if (isAudible()) {
        std::copy_n(m_fifo.data() + m_readPosition, produced.size(), produced.data());
        applyVolumeAndPan(produced);
        applyDelay(produced);
        if (eqEnabled)
            equaliser.process(produced.data(), int(produced.size()));
        if (compressorEnabled)
            compressor.process(produced.data(), int(produced.size()));
        if (gateEnabled)
            gate.process(produced.data(), int(produced.size()));
    }
    // Samples of an inaudible channel count as read too, so the queue does not pile up while it is
    // muted.
    m_readPosition += produced.size();
    peak.store(peakOf(produced));
    return m_block;
}

bool PreMixerChannel::isAudible() const
{
    const ActivationMode mode = activationMode;
    return !mute && (mode == ActivationMode::AlwaysOn || (mode == ActivationMode::WhileFlagSet && activationFlag));
}

void PreMixerChannel::applyVolumeAndPan(std::span<float> block) const
{
    // Constant power: the centre is 3 dB down on each side.
    const float angle = (1.0f + pan) * std::numbers::pi_v<float> / 4.0f;
    const float gain = dbToGain(volumeDb);
    // Pan -1 gives an angle of 0 and sound on the left only, 0 gives 45 degrees and 0.707 on both
    // sides, 1 gives the right only.
    const float leftGain = gain * std::cos(angle);
    const float rightGain = gain * std::sin(angle);
    forEachFrame(block.data(), int(block.size()), [&](float& left, float& right) {
        left *= leftGain;
        right *= rightGain;
    });
}

void PreMixerChannel::applyDelay(std::span<float> block)
{
    if (m_delayFrames == 0)
        return;
    // The line is one frame longer than the delay, so the frame after the one just written is the one that is due.
    forEachFrame(block.data(), int(block.size()), [this](float& left, float& right) {
        m_delayLine[m_delayPosition] = left;
        m_delayLine[m_delayPosition + 1] = right;
        m_delayPosition = (m_delayPosition + kStereo) % m_delayLine.size();
        left = m_delayLine[m_delayPosition];
        right = m_delayLine[m_delayPosition + 1];
    });
}

} // namespace sorvane
