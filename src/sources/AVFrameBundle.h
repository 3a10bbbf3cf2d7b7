#pragma once

#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sorvane {

enum class PixelFormat { Unknown = 0, Rgba8 = 1 };

using PixelBuffer = std::shared_ptr<uint8_t[]>;

/// One produced frame: straight-alpha RGBA, bottom row first. It never changes once it is handed out, so any thread
/// may read it.
///
/// A source whose picture did not change hands out the same `data` again. A reader may skip its work on an identical
/// buffer, provided that it holds the pointer while it remembers it: a released buffer is recycled.
struct AVFrameBundle {
    PixelBuffer data;
    int width = 0;
    int height = 0;
    int stride = 0; ///< Bytes per row; below 1 stands for width × 4.
    /// Given by a producer that knows it: every pixel outside it is transparent black, so a reader may leave that
    /// part unread. Counted from the bottom left, like the rows.
    std::optional<QRect> content;
    /// Given by a producer that knows it: no pixel is transparent, so a reader need not look at the alpha.
    bool opaque = false;
    PixelFormat format = PixelFormat::Rgba8;
    std::vector<float> audio; ///< Interleaved.
    int audioChannels = 0;
    int sampleRate = 48000;
    int64_t ptsUs = 0;
    uint64_t sequence = 0;

    bool hasPicture() const { return data && width > 0 && height > 0; }
    int bytesPerRow() const { return stride > 0 ? stride : width * 4; }
    /// What the picture weighs in a queue.
    size_t pictureBytes() const { return hasPicture() ? size_t(bytesPerRow()) * size_t(height) : 0; }

    /// Row 0 is the bottom of the picture.
    const uint8_t* row(int index) const { return data.get() + ptrdiff_t(index) * bytesPerRow(); }
};

using FramePtr = std::shared_ptr<const AVFrameBundle>;

/// The bytes of one full HD picture, the unit in which queues of pictures are bounded.
inline constexpr size_t kFullHdPictureBytes = size_t(1920) * 1080 * 4;

} // namespace sorvane
