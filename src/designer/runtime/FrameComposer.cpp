#include "designer/runtime/FrameComposer.h"

#include "core/Painting.h"
#include "designer/runtime/paint/PaintStyle.h"
#include "sources/FrameImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sorvane::designer {
namespace {

/// The whole rows of the canvas that a sprite may touch. Qt resamples a row step by step from where it starts, so
/// repainting part of one could give slightly different pixels and leave a seam.
QRect rowsOf(const Sprite& sprite, const QRect& canvas)
{
    const QRect bounds = sprite.bounds().toAlignedRect().adjusted(-1, -1, 1, 1) & canvas;
    return bounds.isEmpty() ? QRect() : QRect(0, bounds.top(), canvas.width(), bounds.height());
}

/// The rows of every sprite that the two lists do not share in the same order.
QRegion changedRows(const std::vector<Sprite>& before, const std::vector<Sprite>& after, const QRect& canvas)
{
    QRegion rows;
    const auto add = [&](const Sprite& sprite) { rows += rowsOf(sprite, canvas); };
    auto unmatched = before.begin();
    for (const Sprite& sprite : after) {
        if (const auto same = std::find(unmatched, before.end(), sprite); same != before.end()) {
            std::for_each(unmatched, same, add);
            unmatched = same + 1;
        } else {
            add(sprite);
        }
    }
    std::for_each(unmatched, before.end(), add);
    return rows;
}

} // namespace

std::shared_ptr<AVFrameBundle> FrameComposer::compose(const DesignerTemplate& document, const RenderState& state)
{
    if (!hasUsableCanvas(document))
        return nullptr;
    const std::vector<Sprite> before = std::exchange(m_sprites, templateSprites(document, &state, &m_cache));

    const bool isFirst = m_canvas.size() != document.meta.canvasSize();
    if (isFirst)
        m_canvas = makeCanvas(document.meta.canvasSize());
    const QRegion rows = isFirst ? QRegion(m_canvas.rect()) : changedRows(before, m_sprites, m_canvas.rect());
    if (!rows.isEmpty()) {
        repaint(rows, canvasColor(document));
        publish(rows);
    }
    return std::make_shared<AVFrameBundle>(*m_frame);
}

void FrameComposer::reset()
{
    m_cache.clear();
    m_canvas = {};
}

void FrameComposer::repaint(const QRegion& rows, const QColor& background)
{
    QPainter painter(&m_canvas);
    painter.setRenderHints(kRenderHints);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& band : rows) {
        painter.setClipRect(band);
        painter.fillRect(band, background);
        for (const Sprite& sprite : m_sprites) {
            if (rowsOf(sprite, m_canvas.rect()).intersects(band))
                sprite.draw(painter);
        }
    }
}

/// A frame that was handed out never changes, so the other rows are copied from it into a new one.
void FrameComposer::publish(const QRegion& rows)
{
    auto frame = m_pool.acquireFrame(m_canvas.width(), m_canvas.height());
    for (const QRect& band : rows)
        copyImageToFrame(m_canvas, band, *frame);

    const auto rowBytes = size_t(frame->bytesPerRow());
    for (const QRect& band : QRegion(m_canvas.rect()) - rows) {
        const size_t offset = size_t(frame->height - 1 - band.bottom()) * rowBytes;
        std::memcpy(frame->data.get() + offset, m_frame->data.get() + offset, size_t(band.height()) * rowBytes);
    }
    m_frame = std::move(frame);
}

} // namespace sorvane::designer
