#pragma once

#include "audio/StereoBlock.h"

#include <atomic>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

/// Scales a block that exceeds full scale as a whole, so that its peak is 1.0.
void limitBlockPeak(std::span<float> block);

/// One summing bus of the pre-mixer. Any thread may use the public fields; the functions are the mixing thread's.
class PreMixerBus {
public:
    explicit PreMixerBus(std::string busName) : name(std::move(busName)) {}

    void mixIn(const float* block, int count);

    /// Empties the bus and returns its sum after gain and limiter, valid until the next call.
    const std::vector<float>& take(int sampleCount);

    const std::string name;
    std::atomic<float> volumeDb = 0.0f;
    SharedPeak peak;

private:
    std::vector<float> m_accumulator;
    std::vector<float> m_block;
};

} // namespace sorvane
