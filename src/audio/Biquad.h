#pragma once

#include <algorithm>
#include <numbers>

namespace sorvane {

/// A second-order filter, already divided by a0. The defaults pass a signal unchanged.
struct BiquadCoefficients {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;

    static BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2)
    {
        return {float(b0 / a0), float(b1 / a0), float(b2 / a0), float(a1 / a0), float(a2 / a0)};
    }
};

struct BiquadState {
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

/// Filters one sample, in Direct Form I.
inline float biquadStep(const BiquadCoefficients& c, BiquadState& state, float x)
{
    const float y = c.b0 * x + c.b1 * state.x1 + c.b2 * state.x2 - c.a1 * state.y1 - c.a2 * state.y2;
    state = {x, state.x1, y, state.y1};
    return y;
}

/// @p frequency in radians per sample, kept between 20 Hz and just under half the sample rate.
inline double angularFrequency(double frequency, int sampleRate)
{
    return 2.0 * std::numbers::pi * std::max(std::min(frequency, 0.499 * sampleRate), 20.0) / sampleRate;
}

} // namespace sorvane
