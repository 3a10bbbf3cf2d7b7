/*
 * Turns levels into gains, frame by frame, for processors that share one kind of smoothing. Each
 * process() starts from the louder side of a frame, smooths with Ballistics::follow() and lets
 * applyGain() multiply both sides by the same factor, which keeps the stereo image in place. The
 * smoothed values are members, so they carry over from one block to the next.
 */
#include "audio/Dynamics.h"

#include "core/Decibels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {
namespace {

constexpr float kDetectorFloorDb = -120.0f;
constexpr float kDeEsserAttackMs = 0.2f;
constexpr float kDeEsserReleaseMs = 30.0f;
constexpr float kDeEsserRatio = 4.0f;

float framesIn(float milliseconds, int sampleRate)
{
    return float(sampleRate) * milliseconds / 1000.0f;
}

float framePeak(float left, float right)
{
    return std::max(std::abs(left), std::abs(right));
}

/// Multiplies each frame by the gain that @p gainFor gives for it.
template <typename GainFor>
void applyGain(float* block, int count, GainFor gainFor)
{
    forEachFrame(block, count, [&](float& left, float& right) {
        const float gain = gainFor(left, right);
        left *= gain;
        right *= gain;
    });
}

} // namespace

// A time is the number of frames after which 1/e, about 37 %, of a distance is left: 10 ms at
// 48000 is 480 frames and gives exp(-1/480), about 0.998. A time of 0 gives exp(-inf) = 0, an
// immediate response.
Ballistics Ballistics::fromTimes(float attackMs, float releaseMs, int sampleRate)
{
    return {std::exp(-1.0f / framesIn(attackMs, sampleRate)), std::exp(-1.0f / framesIn(releaseMs, sampleRate))};
}

float Ballistics::follow(float envelope, float target) const
{
    const float kept = target > envelope ? attack : release;
    return kept * envelope + (1.0f - kept) * target;
}

void Compressor::setSampleRate(int rate)
{
    m_ballistics = Ballistics::fromTimes(attackMs, releaseMs, rate);
}

void Compressor::process(float* block, int count)
{
    applyGain(block, count, [this](float left, float right) {
        const float overshootDb = std::max(gainToDb(framePeak(left, right), kDetectorFloorDb) - thresholdDb, 0.0f);
        // It is the reduction that is smoothed, in decibels, not the level. With a threshold of
        // -20 and a ratio of 4, a peak at -8 dB overshoots by 12 and aims at 0.75 * 12 = 9 dB.
        m_reductionDb = m_ballistics.follow(m_reductionDb, (1.0f - 1.0f / ratio) * overshootDb);
        return dbToGain(makeupDb - m_reductionDb);
    });
}

void NoiseGate::setSampleRate(int rate)
{
    m_ballistics = Ballistics::fromTimes(attackMs, releaseMs, rate);
    m_holdFrames = int(framesIn(holdMs, rate));
}

void NoiseGate::process(float* block, int count)
{
    const float threshold = dbToGain(thresholdDb);
    applyGain(block, count, [&](float left, float right) {
        m_envelope = m_ballistics.follow(m_envelope, framePeak(left, right));
        if (m_envelope >= threshold) {
            // Reloaded on each open frame, so the hold counts from the last frame at or above the
            // threshold. While it runs, m_gain stays where it is.
            m_holdRemaining = m_holdFrames;
            m_gain = m_ballistics.follow(m_gain, 1.0f);
        } else if (m_holdRemaining > 0) {
            --m_holdRemaining;
        } else {
            m_gain = m_ballistics.follow(m_gain, 0.0f);
        }
        return m_gain;
    });
}

void DeEsser::prepare(int rate)
{
    const double w0 = angularFrequency(frequency, rate);
    const double alpha = std::sin(w0) * std::sinh(std::numbers::ln2 / 2 * w0 / std::sin(w0)); // One octave wide.
    m_bandPass = BiquadCoefficients::normalised(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w0), 1 - alpha);
    m_ballistics = Ballistics::fromTimes(kDeEsserAttackMs, kDeEsserReleaseMs, rate);
    m_left = m_right = {};
    m_envelope = 0.0f;
}

void DeEsser::process(float* block, int count)
{
    const float threshold = dbToGain(thresholdDb);
    applyGain(block, count, [&](float left, float right) {
        const float key = framePeak(biquadStep(m_bandPass, m_left, left), biquadStep(m_bandPass, m_right, right));
        m_envelope = m_ballistics.follow(m_envelope, key);
        // An envelope at twice the threshold gives 2^-0.75, about 0.59: of 6 dB over, a quarter
        // remains.
        return m_envelope > threshold ? std::pow(m_envelope / threshold, 1.0f / kDeEsserRatio - 1.0f) : 1.0f;
    });
}

} // namespace sorvane
