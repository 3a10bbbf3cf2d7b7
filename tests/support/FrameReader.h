#pragma once

#include "sources/AVFrameBundle.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>

namespace sorvane::test {

/// The sum of a frame's pixels as FrameReader takes it.
inline uint64_t pixelSum(const AVFrameBundle& frame)
{
    uint64_t sum = 0;
    const size_t size = size_t(frame.stride) * size_t(frame.height);
    for (size_t at = 0; at + sizeof(uint32_t) <= size; at += sizeof(uint32_t)) {
        uint32_t pixel;
        std::memcpy(&pixel, frame.data.get() + at, sizeof pixel);
        sum += pixel;
    }
    return sum;
}

/// Reads all of a frame's pixels on a thread of its own and lets go of the frame there, as a set's drawing thread, the
/// row workers or the thumbnail thread do: through nobody's lock. That it has let go is said without ordering anything,
/// so that the race checker sees an owner that draws into the buffer again before it may.
class FrameReader {
public:
    explicit FrameReader(FramePtr frame)
        : m_thread([this, frame = std::move(frame)]() mutable {
              m_sum = pixelSum(*frame);
              frame.reset();
              m_letGo.store(true, std::memory_order_relaxed);
          })
    {
    }

    ~FrameReader() { join(); }

    [[nodiscard]] bool hasLetGo() const { return m_letGo.load(std::memory_order_relaxed); }

    /// The sum of the pixels it read, as 32-bit words, once it has ended.
    uint64_t sum()
    {
        join();
        return m_sum;
    }

private:
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    uint64_t m_sum = 0;
    std::atomic<bool> m_letGo = false;
    std::thread m_thread;
};

} // namespace sorvane::test
