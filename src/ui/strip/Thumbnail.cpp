#include "ui/strip/Thumbnail.h"

#include "sources/FrameImage.h"

namespace sorvane {
namespace {

/// The mean of each of the four channels, rounded up.
constexpr QRgb blend(QRgb a, QRgb b)
{
    return (a | b) - (((a ^ b) & 0xfefefefeu) >> 1);
}

QImage halved(const QImage& image)
{
    QImage result(image.size() / 2, image.format());
    const int width = result.width();
    for (int y = 0; y < result.height(); ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = blend(blend(upper[2 * x], upper[2 * x + 1]), blend(lower[2 * x], lower[2 * x + 1]));
    }
    return result;
}

} // namespace

QImage makeThumbnail(const AVFrameBundle& frame)
{
    if (!frame.hasPicture())
        return {};
    const QSize size =
        QSize(frame.width, frame.height).scaled(kThumbnailBounds, Qt::KeepAspectRatio).expandedTo({1, 1});

    // Four samples for each pixel smooth it enough, and leave nearly all of a large frame unread.
    return halved(sampleFrame(frame, size * 2).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace sorvane
