#pragma once

#include "sources/AVFrameBundle.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <tuple>

namespace sorvane {

/// Which picture a frame carries: its pixel buffer in its shape. A source whose picture did not change hands out the
/// same buffer again, so a reader that remembers the identity of what it last worked on can skip an unchanged
/// picture. The identity holds the buffer, so that its pool cannot give it to another picture while it stands for
/// this one. Any thread; one owner at a time.
class PictureIdentity {
public:
    PictureIdentity() = default;
    explicit PictureIdentity(const AVFrameBundle& frame)
        : PictureIdentity(frame.data, frame.width, frame.height, frame.bytesPerRow())
    {
    }
    PictureIdentity(PixelBuffer pixels, int width, int height, int stride)
        : m_pixels(std::move(pixels)), m_width(width), m_height(height), m_stride(stride)
    {
    }

    /// Whether @p frame carries this picture; an empty identity is no frame's.
    bool matches(const AVFrameBundle& frame) const
    {
        return m_pixels && frame.data == m_pixels && frame.width == m_width && frame.height == m_height &&
               frame.bytesPerRow() == m_stride;
    }

    bool empty() const { return !m_pixels; }
    const uint8_t* pixels() const { return m_pixels.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }

    bool operator==(const PictureIdentity& other) const { return key() == other.key(); }
    std::strong_ordering operator<=>(const PictureIdentity& other) const { return key() <=> other.key(); }

private:
    std::tuple<const uint8_t*, int, int, int> key() const { return {m_pixels.get(), m_width, m_height, m_stride}; }

    PixelBuffer m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};

/// The identity of a picture that a reader waits to see worked on elsewhere, without keeping its buffer: the source's
/// next picture may need the buffer back meanwhile. Any thread; one owner at a time.
class AwaitedPicture {
public:
    AwaitedPicture() = default;
    explicit AwaitedPicture(const AVFrameBundle& frame)
        : m_pixels(frame.data), m_width(frame.width), m_height(frame.height), m_stride(frame.bytesPerRow())
    {
    }

    /// The picture, held from now on; empty when its buffer went back, and may hold another picture.
    PictureIdentity held() const { return {m_pixels.lock(), m_width, m_height, m_stride}; }

private:
    std::weak_ptr<uint8_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};

} // namespace sorvane
