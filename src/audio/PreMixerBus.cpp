/*
 * Sums the blocks mixed into a bus and hands out the total, scaled and limited, on each take().
 */
#include "audio/PreMixerBus.h"

#include "core/Decibels.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sorvane {
namespace {

void scale(std::span<float> block, float gain)
{
    for (float& sample : block)
        sample *= gain;
}

} // namespace

void limitBlockPeak(std::span<float> block)
{
    float peak = 0.0f;
    for (const float sample : block)
        peak = std::max(peak, std::abs(sample));
    if (peak > 1.0f)
        scale(block, 1.0f / peak);
}

void PreMixerBus::mixIn(const float* block, int count)
{
    if (!block || count <= 0)
        return;
    // Only ever grows, and with zeros, so blocks of different lengths add up without losing a
    // tail.
    m_accumulator.resize(std::max(m_accumulator.size(), size_t(count)));
    std::transform(block, block + count, m_accumulator.begin(), m_accumulator.begin(), std::plus());
}

const std::vector<float>& PreMixerBus::take(int sampleCount)
{
    const size_t count = size_t(std::max(sampleCount, 0));
    m_accumulator.resize(count);
    m_block.assign(count, 0.0f);
    // The swap leaves the zeros in m_accumulator, so the next sum starts from silence and the
    // storage is reused.
    m_block.swap(m_accumulator);

    scale(m_block, dbToGain(volumeDb));
    limitBlockPeak(m_block);
    peak.store(peakOf(m_block));
    return m_block;
}

} // namespace sorvane
