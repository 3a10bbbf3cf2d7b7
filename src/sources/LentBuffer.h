#pragma once

#include "sources/AVFrameBundle.h"

#include <atomic>
#include <memory>
#include <utility>

namespace sorvane {

/// A buffer that its owner draws into again once the frames lent out of it are over. Whichever thread lets go of the
/// last one clears the mark after its reads, so an owner that sees the mark cleared may write: a count of holders,
/// read by the owner, says nothing of whether their reads are over.
class LentBuffer {
public:
    LentBuffer() = default;
    explicit LentBuffer(PixelBuffer pixels)
        : m_pixels(std::move(pixels)), m_lent(std::make_shared<std::atomic<bool>>(false))
    {
    }

    uint8_t* get() const { return m_pixels.get(); }

    /// Whether a frame's data taken from it is still held anywhere.
    bool isLent() const { return m_lent && m_lent->load(std::memory_order_acquire); }

    /// The buffer as a frame's data, lent until the last copy of it goes. Lent again only once it is no longer lent.
    PixelBuffer lend() const
    {
        m_lent->store(true, std::memory_order_relaxed);
        return PixelBuffer(m_pixels.get(), [pixels = m_pixels, lent = m_lent](uint8_t*) {
            lent->store(false, std::memory_order_release);
        });
    }

private:
    PixelBuffer m_pixels;
    std::shared_ptr<std::atomic<bool>> m_lent;
};

} // namespace sorvane
