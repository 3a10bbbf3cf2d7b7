#pragma once

#include <QSize>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sorvane::mediaBudget {

/// What one playing media file holds in memory at most, whatever the size of its pictures: the decoder's threads and
/// their frames, the pictures converted and waiting, the one shown and its texture. Any thread.
///
/// A picture larger than 4K UHD is converted at a smaller size of the same shape, which no output of the program
/// tells apart, and the decoder gets as many threads as its frames leave room for.
inline constexpr size_t kInputBytes = size_t(400) << 20;

/// The most pixels of a converted picture: 4K UHD.
inline constexpr int64_t kMostPicturePixels = int64_t(3840) * 2160;

/// What the decoder may hold of kInputBytes; the converted pictures hold the rest.
inline constexpr size_t kDecoderBytes = size_t(200) << 20;

/// The pictures that one frame thread of the decoder holds, measured with H.264 at 4096 × 4096.
inline constexpr int kPicturesPerThread = 4;

/// The size at which a picture of @p size is converted: its own, or one of the same shape within kMostPicturePixels,
/// each side even.
inline QSize convertedSize(QSize size)
{
    const int64_t pixels = int64_t(size.width()) * size.height();
    if (pixels <= kMostPicturePixels)
        return size;
    const double factor = std::sqrt(double(kMostPicturePixels) / double(pixels));
    return {std::max(2, int(size.width() * factor) & ~1), std::max(2, int(size.height() * factor) & ~1)};
}

/// The frame threads that a decoder of pictures of @p pictureBytes each may use, out of the @p wanted that it would
/// use for speed alone; at least one.
inline int decoderThreads(size_t pictureBytes, int wanted)
{
    const size_t affordable = kDecoderBytes / std::max<size_t>(1, pictureBytes * kPicturesPerThread);
    return std::clamp(int(std::min<size_t>(affordable, size_t(wanted))), 1, std::max(1, wanted));
}

/// What an input playing pictures of @p size may hold, for counting what a peer's inputs hold: kInputBytes for a
/// large one, less for a small one, never less than a tenth of it.
inline size_t inputBytes(QSize size)
{
    const QSize converted = convertedSize(size.isValid() ? size : QSize(3840, 2160));
    const size_t share = size_t(converted.width()) * size_t(converted.height()) * 4 * 12;
    return std::clamp(share, kInputBytes / 10, kInputBytes);
}

} // namespace sorvane::mediaBudget
