/*
 * Loads a picture and hands it out as a frame of fixed size. start() decodes the first image,
 * settles the size if none was given, and publishes through show(). A still picture then keeps
 * that frame, while a GIF with several images stays in m_animation, which acquireFrame() asks for
 * the image now due. A GIF therefore moves only as frames are asked for. stop() drops the
 * animation and the frame but keeps the size and the count.
 */
#include "sources/ImageSource.h"

#include "core/Files.h"
#include "core/Logger.h"
#include "core/Painting.h"
#include "sources/FrameImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <chrono>

namespace sorvane {

using namespace std::chrono_literals;

/// Decodes a GIF one image at a time, from a copy in memory.
class ImageSource::Animation {
public:
    explicit Animation(const QByteArray& bytes)
    {
        m_bytes.setData(bytes);
        m_bytes.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_bytes);
    }

    bool moves() const { return m_reader.imageCount() > 1; }
    double fps() const { return 1.0s / m_delay; }

    /// The image that has come due since the last call; null when there is none.
    QImage advanceTo(TimePoint now)
    {
        // One that nobody looked at for a while resumes where it was, and does not decode all that it missed.
        if (now - m_dueAt > kLongestCatchUp)
            m_dueAt = now;
        QImage image;
        // Images passed over are decoded too, but only the last is returned. A lag of 250 ms with
        // delays of 20 ms makes 13 reads; a longer lag was cut to one above.
        while (m_dueAt <= now) {
            image = readNext();
            m_dueAt += m_delay;
        }
        return image;
    }

private:
    static constexpr auto kLongestCatchUp = 250ms;
    static constexpr auto kShortestDelay = 20ms;
    static constexpr auto kUsualDelay = 100ms; ///< What a shorter delay means by custom.

    QImage readNext()
    {
        QImage image = m_reader.read();
        // A null image is taken as the end, so the reader starts over from the first byte. If that
        // fails too, null goes back and acquireFrame() keeps its old frame.
        if (image.isNull()) {
            m_bytes.seek(0);
            m_reader.setDevice(&m_bytes);
            image = m_reader.read();
        }
        const std::chrono::milliseconds delay(m_reader.nextImageDelay());
        // A delay of 10 ms becomes 100 ms, while 20 ms stays. The result is never zero, which
        // advanceTo() needs to finish its loop and fps() to divide.
        m_delay = delay < kShortestDelay ? kUsualDelay : delay;
        return image;
    }

    // Declared before the reader, which points to it and so must be destroyed first.
    QBuffer m_bytes;
    QImageReader m_reader;
    TimePoint m_dueAt;
    std::chrono::milliseconds m_delay = kUsualDelay;
};

ImageSource::ImageSource(SourceId id, std::string name, QString filePath, int width, int height, TimeSource now)
    : BasicSource(id, std::move(name)),
      m_filePath(std::move(filePath)),
      m_now(std::move(now)),
      m_size(width > 0 && height > 0 ? usableSize(width, height) : QSize(0, 0))
{
}

ImageSource::~ImageSource() = default;

bool ImageSource::start()
{
    if (isActive())
        return true;
    setState(SourceState::Starting);
    const QImage image = loadFirstImage();
    if (image.isNull()) {
        Logger::get()->error("ImageSource: cannot read '{}'", m_filePath);
        return finishStart(false);
    }
    if (m_size.isEmpty())
        m_size = usableSize(image.width(), image.height());
    show(image);
    return finishStart(true);
}

void ImageSource::stop()
{
    setState(SourceState::Idle);
    m_animation.reset();
    m_frame.reset();
}

FramePtr ImageSource::acquireFrame()
{
    if (m_animation) {
        if (const QImage image = m_animation->advanceTo(m_now()); !image.isNull())
            show(image);
    }
    return m_frame;
}

SourceInfo ImageSource::info() const
{
    return makeInfo(m_size, m_animation ? m_animation->fps() : 0.0);
}

QJsonObject ImageSource::ownProperties() const
{
    return makeSchema({
        {.name = "filePath", .type = "string", .defaultValue = m_filePath, .value = m_filePath, .readOnly = true},
    });
}

QImage ImageSource::loadFirstImage()
{
    // A FIFO or a device in place of the picture would hold the caller for good: only a regular file is read.
    QFile file(m_filePath);
    FileDescriptor descriptor;
    if (!m_filePath.startsWith(u':')) {
        descriptor = openRegularFile(m_filePath);
        if (!descriptor || !file.open(descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return {};
    } else if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // peek() leaves the position at the start for whichever reader follows. A GIF with a single
    // image is returned like a still, and its animation is dropped.
    if (m_filePath.endsWith(".gif", Qt::CaseInsensitive) && file.peek(3) == "GIF") {
        auto animation = std::make_unique<Animation>(file.readAll());
        const bool moves = animation->moves();
        QImage first = animation->advanceTo(m_now());
        if (moves && !first.isNull())
            m_animation = std::move(animation);
        return first;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    return reader.read();
}

void ImageSource::show(const QImage& image)
{
    QImage picture = image;
    if (image.size() != m_size) {
        // A 400×200 image in a 1920×1080 frame becomes 1920×960, with margins of 60 above and
        // below. The lower bound keeps thin images visible: 4000×1 in 100×100 would otherwise get
        // height 0.
        const QSize fitted = image.size().scaled(m_size, Qt::KeepAspectRatio).expandedTo({1, 1});
        const QSize margins = (m_size - fitted) / 2;
        picture = makeCanvas(m_size);
        QPainter(&picture).drawImage(QRect(QPoint(margins.width(), margins.height()), fitted),
                                     image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    const auto frame = frameFromImage(picture, &m_pool);
    frame->sequence = ++m_frameCount;
    m_frame = frame;
}

} // namespace sorvane
