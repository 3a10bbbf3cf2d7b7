#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sorvane {

/// Carries interleaved stereo from one writer thread to the audio callback, without a lock or an allocation.
/// Positions count stereo frames and never wrap, so that they also tell the time.
class AudioRing {
public:
    static constexpr size_t kCapacityFloats = 480'000;

    /// Reader only. Returns the number of floats moved, which is always even.
    size_t read(float* buffer, size_t maxFloats);

    /// Writer only. What does not fit is left out.
    void write(std::span<const float> samples);
    void writeSilence(int64_t frames);

    /// Writer only. Drops all that lies before @p position, which may be beyond what has been written.
    void skipTo(int64_t position);

    int64_t readPosition() const { return m_read; }
    int64_t writePosition() const { return m_write; }

private:
    std::atomic<float>& sampleAt(int64_t position, size_t offset);
    void append(size_t count, auto sampleFor);

    // Atomic, because the writer may skip over samples that a slow reader is still copying. That copy is then retried.
    std::vector<std::atomic<float>> m_samples = std::vector<std::atomic<float>>(kCapacityFloats);
    std::atomic<int64_t> m_read{0};
    std::atomic<int64_t> m_write{0};
};

} // namespace sorvane
