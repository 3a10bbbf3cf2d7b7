#pragma once

#include "audio/Biquad.h"
#include "audio/StereoBlock.h"

/// The level-dependent processors of a channel strip. Each works in place on a count of interleaved stereo floats,
/// gives both sides the same gain, and is used by one thread at a time.
namespace sorvane {

/// How much of its previous value an envelope keeps from one frame to the next. At 0 it responds at once.
struct Ballistics {
    float attack = 0.0f;
    float release = 0.0f;

    static Ballistics fromTimes(float attackMs, float releaseMs, int sampleRate);

    /// @p envelope moved one frame towards @p target, at the attack's speed when that is upwards.
    float follow(float envelope, float target) const;
};

/// A feed-forward compressor. Its times take effect with setSampleRate(); until then it responds at once.
class Compressor {
public:
    void setSampleRate(int rate);
    void process(float* block, int count);

    /// Never positive.
    float gainReductionDb() const { return -m_reductionDb; }

    float thresholdDb = -20.0f;
    float ratio = 4.0f;
    float attackMs = 10.0f;
    float releaseMs = 100.0f;
    float makeupDb = 0.0f;

private:
    Ballistics m_ballistics;
    float m_reductionDb = 0.0f;
};

/// A gate that begins closed. Its times take effect with setSampleRate(); until then it responds at once.
class NoiseGate {
public:
    void setSampleRate(int rate);
    void process(float* block, int count);

    float thresholdDb = -40.0f;
    float attackMs = 1.0f;
    float holdMs = 50.0f;
    float releaseMs = 100.0f;

private:
    Ballistics m_ballistics;
    int m_holdFrames = 0;
    int m_holdRemaining = 0;
    float m_envelope = 0.0f;
    float m_gain = 0.0f;
};

/// Turns the whole signal down while the octave around its frequency is above the threshold. Needs prepare().
class DeEsser {
public:
    void prepare(int rate);
    void process(float* block, int count);

    float frequency = 6000.0f;
    float thresholdDb = -20.0f;

private:
    Ballistics m_ballistics;
    BiquadCoefficients m_bandPass{.b0 = 0.0f};
    BiquadState m_left;
    BiquadState m_right;
    float m_envelope = 0.0f;
};

} // namespace sorvane
