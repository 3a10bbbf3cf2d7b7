#pragma once

#include "audio/Biquad.h"
#include "audio/StereoBlock.h"

#include <array>

namespace sorvane {

/// A stereo equaliser: band 0 is a low shelf, band 1 a peak, band 2 a high shelf. One thread at a time.
class ThreeBandEq {
public:
    struct BandParams {
        float frequency = 1000.0f;
        float gainDb = 0.0f;
        float q = 1.0f;
    };

    void setSampleRate(int rate);

    /// Ignores an index that names no band.
    void setBand(int index, const BandParams& params);

    /// Works in place on @p count interleaved floats.
    void process(float* block, int count);

private:
    static constexpr int kBandCount = 3;

    struct Band {
        BandParams params;
        BiquadCoefficients coefficients;
        BiquadState left;
        BiquadState right;
    };

    void updateCoefficients(int band);

    std::array<Band, kBandCount> m_bands;
    int m_sampleRate = kDefaultSampleRate;
};

} // namespace sorvane
