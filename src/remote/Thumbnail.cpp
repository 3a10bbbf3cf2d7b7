/*
 * Scales a frame down and encodes it in memory, giving an empty array when there is no picture or
 * encoding fails.
 */
#include "remote/Thumbnail.h"

#include "sources/FrameImage.h"

#include <QBuffer>
#include <QImageWriter>

namespace sorvane {
namespace {

constexpr QSize kBox{160, 90};
constexpr int kJpegQuality = 70;

} // namespace

QByteArray thumbnailBase64(const AVFrameBundle& frame)
{
    if (!frame.hasPicture())
        return {};
    // 1920 × 1080 becomes 160 × 90. For 4000 × 10 the height rounds to 0 and is raised to 1.
    const QSize size = QSize(frame.width, frame.height).scaled(kBox, Qt::KeepAspectRatio).expandedTo({1, 1});
    const QImage thumbnail = sampleFrame(frame, size).convertToFormat(QImage::Format_RGB888);

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(thumbnail))
        return {};
    return jpeg.toBase64();
}

} // namespace sorvane
