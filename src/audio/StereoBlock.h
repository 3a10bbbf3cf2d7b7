#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

/// Helpers for blocks of interleaved stereo samples.
namespace sorvane {

inline constexpr int kStereo = 2;
inline constexpr int kDefaultSampleRate = 48000;
inline constexpr int kDefaultFramesPerBuffer = 256;

/// Calls @p process with the left and right sample of each whole frame among the @p count floats of @p block.
template <typename Process>
void forEachFrame(float* block, int count, Process process)
{
    if (!block)
        return;
    for (int i = 0; i + 1 < count; i += kStereo)
        process(block[i], block[i + 1]);
}

struct StereoPeak {
    float left = 0.0f;
    float right = 0.0f;

    /// A NaN leaves its side as it was.
    void include(float leftSample, float rightSample)
    {
        left = std::max(left, std::abs(leftSample));
        right = std::max(right, std::abs(rightSample));
    }
};

inline StereoPeak peakOf(std::span<const float> block)
{
    StereoPeak peak;
    for (size_t i = 0; i + 1 < block.size(); i += kStereo)
        peak.include(block[i], block[i + 1]);
    return peak;
}

/// A peak that one thread measures and another shows.
struct SharedPeak {
    std::atomic<float> left = 0.0f;
    std::atomic<float> right = 0.0f;

    void store(StereoPeak peak)
    {
        left.store(peak.left, std::memory_order_relaxed);
        right.store(peak.right, std::memory_order_relaxed);
    }
};

} // namespace sorvane
