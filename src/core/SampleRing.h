#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace sorvane {

/// Carries samples from one writing thread to one reading thread without a lock or an allocation.
class SampleRing {
public:
    explicit SampleRing(size_t capacity) : m_samples(capacity) {}

    size_t capacity() const { return m_samples.size(); }

    /// Any thread.
    size_t available() const
    {
        const size_t read = m_read;
        return std::min(m_written - read, capacity());
    }

    /// Stores the first samples that fit; returns how many.
    size_t write(std::span<const float> samples)
    {
        const size_t count = std::min(samples.size(), capacity() - available());
        const size_t start = m_written % capacity();
        const size_t head = std::min(count, capacity() - start);
        std::copy_n(samples.data(), head, m_samples.data() + start);
        std::copy_n(samples.data() + head, count - head, m_samples.data());
        m_written += count;
        return count;
    }

    /// Fills as much of @p samples as it can; returns how many.
    size_t read(std::span<float> samples)
    {
        const size_t count = std::min(samples.size(), available());
        const size_t start = m_read % capacity();
        const size_t head = std::min(count, capacity() - start);
        std::copy_n(m_samples.data() + start, head, samples.data());
        std::copy_n(m_samples.data(), count - head, samples.data() + head);
        m_read += count;
        return count;
    }

    /// Reads up to @p count samples into nothing.
    void skip(size_t count) { m_read += std::min(count, available()); }

private:
    std::vector<float> m_samples;
    std::atomic<size_t> m_written = 0;
    std::atomic<size_t> m_read = 0;
};

} // namespace sorvane
