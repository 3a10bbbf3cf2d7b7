/*
 * Keeps one texture that shows a stack of pictures and repaints as little of it as it can. draw()
 * first looks for a single picture that can stand for the whole stack, then compares the new list
 * with m_drawn and hands each area that differs to redraw(). m_drawn has to describe what
 * m_texture holds, so release() resets the two together.
 */
#include "engine/Canvas.h"

#include "engine/LayerGeometry.h"

#include <algorithm>

namespace sorvane {
namespace {

/// The pixels of the canvas that the item can change.
QRect footprint(const PlacedPicture& item, QSize canvas)
{
    // Filtering carries a pixel into its neighbours.
    const QRectF content = item.picture.coverage.content.adjusted(-1, -1, 1, 1);
    const Texture& texture = item.picture.texture;
    const QRectF fractions = QTransform::fromScale(1.0 / texture.width, 1.0 / texture.height).mapRect(content);
    return LayerGeometry(item.transform, canvas).bounds(fractions);
}

/// Whether drawing the item writes every pixel of the area.
bool fills(const PlacedPicture& item, const QRect& area, QSize canvas)
{
    // redraw() clips each item to its footprint, so one whose transform covers the area can still
    // leave its transparent surroundings unwritten. Hence both tests.
    return LayerGeometry(item.transform, canvas).interior().contains(area) && footprint(item, canvas).contains(area);
}

} // namespace

bool PlacedPicture::hides(const QRect& area, QSize canvas) const
{
    return picture.coverage.opaque && transform.opacity >= 1.0f && fills(*this, area, canvas);
}

std::span<const PlacedPicture> itemsSeenIn(const DrawList& items, const QRect& area, QSize canvas)
{
    std::span<const PlacedPicture> seen = items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].hides(area, canvas))
            seen = std::span(items).subspan(i);
    }
    return seen;
}

bool lookAlike(const DrawList& a, const DrawList& b, QSize canvas)
{
    const QRect whole(QPoint(), canvas);
    return std::ranges::equal(itemsSeenIn(a, whole, canvas), itemsSeenIn(b, whole, canvas));
}

const Picture* Canvas::wholePicture(const DrawList& items, QSize size)
{
    const std::span<const PlacedPicture> seen = itemsSeenIn(items, QRect(QPoint(), size), size);
    const bool isWhole = seen.size() == 1 && seen[0].transform == LayerTransform() &&
                         seen[0].picture.texture.size() == size && seen[0].picture.coverage == Coverage::solid(size);
    // The pointer leads into the caller's list, so draw() copies the picture rather than keeping
    // the pointer.
    return isWhole ? &seen[0].picture : nullptr;
}

const Picture& Canvas::draw(const DrawList& items, QSize size)
{
    // The texture keeps showing the stack drawn last, for the next stack to be compared with.
    if (const Picture* whole = wholePicture(items, size)) {
        m_picture = *whole;
        return m_picture;
    }

    // Read before ensureSize(), which may exchange the texture for one of undefined content.
    // m_drawn does not describe that one, so the whole canvas is painted.
    const bool isNew = !m_texture || m_texture->size() != size;
    if (!m_memory.ensureSize(m_texture, size)) {
        release();
        return m_picture;
    }

    const std::vector<QRect> areas = isNew ? std::vector{QRect(QPoint(), size)} : changedAreas(items);
    if (!areas.empty()) {
        m_backend.bindFramebuffer(*m_texture);
        for (const QRect& area : areas)
            redraw(items, area);
    }
    // After a stack shown through wholePicture(), m_picture still names that picture's texture,
    // even if nothing in our own has to be redrawn.
    if (!areas.empty() || m_picture.texture != *m_texture)
        m_picture = Picture::fresh(*m_texture, Coverage::solid(size));
    m_drawn = items;
    return m_picture;
}

void Canvas::release()
{
    m_texture.reset();
    m_drawn.clear();
    m_picture = {};
}

std::vector<QRect> Canvas::changedAreas(const DrawList& items) const
{
    // Two titles far apart cost two small areas rather than the large one around both.
    std::vector<QRect> areas;
    const auto add = [&areas](QRect area) {
        for (auto other = areas.begin(); other != areas.end();) {
            if (other->intersects(area)) {
                area |= *other;
                areas.erase(other);
                // The grown area may now meet rectangles already passed, so the search starts
                // over. With columns 0 to 10 and 20 to 30 stored, adding 8 to 22 leaves one area
                // from 0 to 30.
                other = areas.begin();
            } else {
                ++other;
            }
        }
        if (!area.isEmpty())
            areas.push_back(area);
    };
    for (size_t i = 0; i < std::max(items.size(), m_drawn.size()); ++i) {
        if (i < items.size() && i < m_drawn.size() && items[i] == m_drawn[i])
            continue;
        // The old place is repainted as well as the new one, or a picture that moved would leave a
        // trace behind.
        for (const DrawList* list : {&items, &m_drawn}) {
            if (i < list->size())
                add(footprint((*list)[i], m_texture->size()));
        }
    }
    return areas;
}

void Canvas::redraw(const DrawList& items, const QRect& area)
{
    const QSize size = m_texture->size();
    const std::span<const PlacedPicture> shown = itemsSeenIn(items, area, size);

    // The first item shown is drawn as if on black, so it needs no clearing where it writes the
    // whole area. Otherwise black goes down first, to remove the old pixels that it leaves alone.
    if (shown.empty() || !fills(shown.front(), area, size)) {
        m_backend.setClip(area);
        m_backend.clear(0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (const PlacedPicture& item : shown) {
        const QRect clip = footprint(item, size) & area;
        if (clip.isEmpty())
            continue;
        m_backend.setClip(clip);
        m_backend.drawTexturedQuad(item.picture.texture, item.transform,
                                   {.opaque = item.picture.coverage.opaque, .overBlack = &item == &shown.front()});
    }
}

} // namespace sorvane
