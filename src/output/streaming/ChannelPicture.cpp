/*
 * Scales a frame to the channel's size by picking the nearest earlier pixel, flips it vertically
 * and keeps the result for repeats of the same picture.
 */
#include "output/streaming/ChannelPicture.h"

#include <cstring>

namespace sorvane {

ChannelPicture::ChannelPicture(QSize size)
    : m_size(size), m_pixels(size_t(size.width()) * size_t(size.height())), m_columns(size_t(size.width()))
{
}

std::span<const std::byte> ChannelPicture::convert(const AVFrameBundle& frame)
{
    constexpr size_t kPixelBytes = sizeof(uint32_t);
    if (m_source.matches(frame))
        return std::as_bytes(std::span(m_pixels));
    m_source = PictureIdentity(frame);

    const size_t width = m_columns.size();
    // From 1920 to 1280 columns, x = 1279 reads column 1918.
    for (size_t x = 0; x < width; ++x)
        m_columns[x] = int(x * size_t(frame.width) / width);

    for (int y = 0; y < m_size.height(); ++y) {
        // Counts from the last source row: from 1080 to 720 rows, y = 0 reads row 1079 and y = 719
        // reads row 1.
        const uint8_t* in = frame.row(frame.height - 1 - int(int64_t(y) * frame.height / m_size.height()));
        uint32_t* out = m_pixels.data() + size_t(y) * width;
        if (frame.width == m_size.width()) {
            std::memcpy(out, in, width * kPixelBytes);
            continue;
        }
        for (const int column : m_columns)
            std::memcpy(out++, in + size_t(column) * kPixelBytes, kPixelBytes);
    }
    return std::as_bytes(std::span(m_pixels));
}

} // namespace sorvane
