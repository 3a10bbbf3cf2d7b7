#pragma once

#include "sources/AVFrameBundle.h"

#include <cstddef>
#include <memory>

namespace sorvane {

/// Recycles pixel buffers, because the first touch of a fresh 8 MB allocation costs more than copying a picture.
/// Any thread may acquire a buffer or drop one, and a buffer may outlive its pool.
class FramePool {
public:
    /// With @p warmSpares, a thread of the pool's own keeps that many idle buffers at hand with their memory already
    /// given, for a caller that must not pay for the first touch.
    explicit FramePool(size_t maxIdleBuffers = 4, size_t warmSpares = 0);

    /// An uninitialised buffer, aligned and padded for SIMD code. It comes back when its last pointer goes.
    PixelBuffer acquire(size_t bytes);

    /// A frame of this size, tightly packed, for the caller to fill in and then publish.
    std::shared_ptr<AVFrameBundle> acquireFrame(int width, int height);

private:
    struct Shelf;
    std::shared_ptr<Shelf> m_shelf;
};

} // namespace sorvane
