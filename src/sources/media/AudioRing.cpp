/*
 * Passes samples through a ring governed by two ever-growing frame positions, whose difference is
 * what waits to be read. The writer stores samples before it moves the write position, so the
 * reader finds them complete. The reader copies first and claims the frames afterwards.
 */
#include "sources/media/AudioRing.h"

#include <algorithm>

namespace sorvane {
namespace {

constexpr size_t kChannels = 2;

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

} // namespace

std::atomic<float>& AudioRing::sampleAt(int64_t position, size_t offset)
{
    return m_samples[(size_t(position) * kChannels + offset) % kCapacityFloats];
}

size_t AudioRing::read(float* buffer, size_t maxFloats)
{
    int64_t from = m_read;
    while (true) {
        // Negative while skipTo() has moved only the read position; the clamp turns that into an
        // empty read.
        const int64_t frames = std::clamp<int64_t>(m_write - from, 0, int64_t(maxFloats / kChannels));
        const size_t count = size_t(frames) * kChannels;
        for (size_t i = 0; i < count; ++i)
            buffer[i] = sampleAt(from, i).load(std::memory_order_relaxed);
        // Fails if skipTo() moved the read position during the copy; from then holds the new
        // position and the copy starts over.
        if (m_read.compare_exchange_strong(from, from + frames))
            return count;
    }
}

void AudioRing::append(size_t count, auto sampleFor)
{
    const int64_t from = m_write;
    // With 239,000 frames waiting, 480,000 - 478,000 leaves room for 2,000 floats.
    count = std::min(count, kCapacityFloats - size_t(from - m_read) * kChannels);
    for (size_t i = 0; i < count; ++i)
        sampleAt(from, i).store(sampleFor(i), std::memory_order_relaxed);
    m_write = from + int64_t(count / kChannels);
}

void AudioRing::write(std::span<const float> samples)
{
    append(samples.size(), [samples](size_t i) { return samples[i]; });
}

void AudioRing::writeSilence(int64_t frames)
{
    append(size_t(frames) * kChannels, [](size_t) { return 0.0f; });
}

void AudioRing::skipTo(int64_t position)
{
    // The read position moves first, so that the reader never sees the unwritten stretch as filled.
    int64_t read = m_read;
    while (read < position && !m_read.compare_exchange_weak(read, position)) {
    }
    if (m_write < position)
        m_write = position;
}

} // namespace sorvane
