/*
 * Fills one frame with the colour on the first request and hands out that frame until setColor()
 * or stop() drops it. The next request of an active source then paints a new one with the next
 * sequence number.
 */
#include "sources/ColorSource.h"

#include "core/Colors.h"
#include "sources/FramePool.h"

#include <QtEndian>

#include <algorithm>

namespace sorvane {

ColorSource::ColorSource(SourceId id, std::string name, int width, int height, const QColor& color)
    : BasicSource(id, std::move(name)), m_size(usableSize(width, height)), m_color(color)
{
}

bool ColorSource::start()
{
    return finishStart(true);
}

void ColorSource::stop()
{
    setState(SourceState::Idle);
    m_frame.reset();
}

FramePtr ColorSource::acquireFrame()
{
    if (isActive() && !m_frame) {
        // The temporary pool is gone after this statement, so the buffer is freed on its last
        // release and not recycled.
        const auto frame = FramePool().acquireFrame(width(), height());
        // The shift drops the alpha byte that rgb() puts on top: opaque 255, 128, 0 becomes
        // 0xff8000ff, stored as the bytes ff 80 00 ff in RGBA order.
        const uint32_t pixel = qToBigEndian(m_color.rgb() << 8 | uint32_t(m_color.alpha()));
        std::fill_n(reinterpret_cast<uint32_t*>(frame->data.get()), width() * height(), pixel);
        frame->sequence = ++m_frameCount;
        m_frame = frame;
    }
    return m_frame;
}

SourceInfo ColorSource::info() const
{
    return makeInfo(m_size, kRenderFps);
}

void ColorSource::setColor(const QColor& color)
{
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    m_frame.reset();
}

QJsonObject ColorSource::ownProperties() const
{
    return makeSchema({
        {.name = "color", .type = "color", .defaultValue = m_color.name(), .value = m_color.name()},
    });
}

void ColorSource::applyProperty(const QString& name, const QJsonValue& value)
{
    if (name == "color")
        setColor(colorFromText(value.toString()));
}

} // namespace sorvane
