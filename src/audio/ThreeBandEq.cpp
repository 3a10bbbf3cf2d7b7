/*
 * Computes the coefficients of three filters and runs each sample through them in series.
 * setSampleRate() and setBand() both end in updateCoefficients(), so process() only multiplies and
 * adds. The filter memories are kept when coefficients change, and each side has its own.
 */
#include "audio/ThreeBandEq.h"

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

constexpr double kLowestQ = 0.1;

// The formulas, and the names of their terms, are those of the Audio EQ Cookbook.

BiquadCoefficients lowShelf(double a, double cosine, double alpha)
{
    const double slope = 2 * std::sqrt(a) * alpha;
    const double zeros = (a + 1) - (a - 1) * cosine;
    const double poles = (a + 1) + (a - 1) * cosine;
    return BiquadCoefficients::normalised(a * (zeros + slope), 2 * a * ((a - 1) - (a + 1) * cosine),
                                          a * (zeros - slope), poles + slope, -2 * ((a - 1) + (a + 1) * cosine),
                                          poles - slope);
}

BiquadCoefficients peaking(double a, double cosine, double alpha)
{
    return BiquadCoefficients::normalised(1 + alpha * a, -2 * cosine, 1 - alpha * a, 1 + alpha / a, -2 * cosine,
                                          1 - alpha / a);
}

/// A low shelf mirrored about a quarter of the sample rate.
BiquadCoefficients highShelf(double a, double cosine, double alpha)
{
    // Negating the cosine moves the corner from w to pi - w; negating the odd coefficients flips
    // the response back, so the shelf's gain lies above w.
    BiquadCoefficients mirrored = lowShelf(a, -cosine, alpha);
    mirrored.b1 = -mirrored.b1;
    mirrored.a1 = -mirrored.a1;
    return mirrored;
}

// Indexed by band number: the order decides each band's shape, and there must be kBandCount
// entries.
constexpr std::array kBandShapes{lowShelf, peaking, highShelf};

} // namespace

void ThreeBandEq::setSampleRate(int rate)
{
    m_sampleRate = rate;
    for (int band = 0; band < kBandCount; ++band)
        updateCoefficients(band);
}

void ThreeBandEq::setBand(int index, const BandParams& params)
{
    if (index < 0 || index >= kBandCount)
        return;
    m_bands[index].params = params;
    updateCoefficients(index);
}

void ThreeBandEq::process(float* block, int count)
{
    forEachFrame(block, count, [this](float& left, float& right) {
        for (Band& band : m_bands) {
            left = biquadStep(band.coefficients, band.left, left);
            right = biquadStep(band.coefficients, band.right, right);
        }
    });
}

void ThreeBandEq::updateCoefficients(int band)
{
    const BandParams& params = m_bands[band].params;
    const double w0 = angularFrequency(params.frequency, m_sampleRate);
    const double alpha = std::sin(w0) / (2 * std::max(double(params.q), kLowestQ));
    // Dividing by 40 rather than 20 gives the square root of the band's gain. For 12 dB, a is
    // about 2 and the peak reaches a * a, about 4. At 0 dB a is 1, numerator and denominator
    // agree, and the band passes the signal unchanged.
    m_bands[band].coefficients = kBandShapes[band](std::pow(10.0, params.gainDb / 40.0), std::cos(w0), alpha);
}

} // namespace sorvane
