/*
 * Shows one DesignerObject as an item in the graphics scene. syncFromObject() carries the object's
 * position, turn and animated offsets over to the item, boundingRect() derives the area from its
 * size and effects, and paint() draws it through a picture cache. During a resize, paint()
 * stretches a copy taken at the start instead.
 */
#include "designer/editor/GraphicsDesignerItem.h"

#include "core/Json.h"
#include "designer/model/DesignerObject.h"
#include "designer/runtime/TemplateRenderer.h"

#include <QPainter>

#include <algorithm>

namespace sorvane::designer {
namespace {

double param(const EffectSpec& effect, const char* key, double fallback)
{
    return json::valueOr<double>(effect.params.value(key), fallback);
}

} // namespace

// The item does not own the object, which must outlive it. A null object is allowed and gives an
// empty item.
GraphicsDesignerItem::GraphicsDesignerItem(const DesignerObject* object, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_object(object)
{
}

// The unique_ptr member needs the complete DesignerObject type to delete its copy, and this file
// includes it.
GraphicsDesignerItem::~GraphicsDesignerItem() = default;

// Takes ownership of the copy. Null ends the stretched drawing and returns to the object itself.
void GraphicsDesignerItem::setResizeStart(std::unique_ptr<DesignerObject> atStart)
{
    m_resizeStart = std::move(atStart);
    update();
}

QRectF GraphicsDesignerItem::boundingRect() const
{
    if (!m_object)
        return {};
    const Transform shown = effectiveTransform(*m_object, m_renderState);
    const double w = std::max(shown.w, 1.0);
    const double h = std::max(shown.h, 1.0);
    // Each side has a margin of at least 2. Effects widen it by maximum and not by sum, so two
    // glows of 12 and 20 need 20.
    double left = 2, top = 2, right = 2, bottom = 2;
    for (const EffectSpec& effect : m_object->effects) {
        if (!effect.enabled)
            continue;
        switch (effect.kind) {
        case DesignerEffectKind::Reflection:
            bottom = std::max(bottom, param(effect, "heightRatio", 0.5) * h);
            break;
        case DesignerEffectKind::Glow: {
            const double radius = param(effect, "radius", 12);
            left = std::max(left, radius), top = std::max(top, radius);
            right = std::max(right, radius), bottom = std::max(bottom, radius);
            break;
        }
        case DesignerEffectKind::Shadow: {
            const double ox = param(effect, "ox", 4), oy = param(effect, "oy", 4), blur = param(effect, "blur", 8);
            // The sign of the offset picks the side to widen. An ox of -4 with a blur of 8 gives 8
            // - (-4) = 12 on the left.
            if (ox >= 0)
                right = std::max(right, ox + blur);
            else
                left = std::max(left, blur - ox);
            if (oy >= 0)
                bottom = std::max(bottom, oy + blur);
            else
                top = std::max(top, blur - oy);
            break;
        }
        default:
            break;
        }
    }
    // A 100 by 50 object with a glow radius of 12 gives (-12, -12, 124, 74); the object's own
    // corner stays at (0, 0).
    return {-left, -top, w + left + right, h + top + bottom};
}

void GraphicsDesignerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!painter || !m_object)
        return;
    if (!m_resizeStart) {
        paintItem(*painter, *m_object, m_renderState, m_cache);
        return;
    }
    // The copy has the object's id, so the cache still holds its picture at the start size.
    const Transform& now = m_object->transform;
    const Transform& start = m_resizeStart->transform;
    painter->save();
    // Going from a width of 100 to 150 scales by 1.5. The lower limit of 1 avoids a division by
    // zero.
    painter->scale(std::max(now.w, 1.0) / std::max(start.w, 1.0), std::max(now.h, 1.0) / std::max(start.h, 1.0));
    paintItem(*painter, *m_resizeStart, m_renderState, m_cache);
    painter->restore();
}

void GraphicsDesignerItem::syncFromObject()
{
    if (!m_object)
        return;
    prepareGeometryChange();
    const Transform& own = m_object->transform;
    const Transform shown = effectiveTransform(*m_object, m_renderState);
    // The anchor is a fraction of the size: a width of 200 with ax 0.5 turns about x 100.
    const QPointF origin(std::max(own.w, 1.0) * own.ax, std::max(own.h, 1.0) * own.ay);
    setPos(own.x, own.y);
    setRotation(own.rotation);
    setTransformOriginPoint(origin);

    // The animated offsets act in scene axes; the item's own transform applies before its turn, so the shift is
    // turned back into the item's axes first.
    const QPointF shift = QTransform().rotate(-own.rotation).map(QPointF(shown.x - own.x, shown.y - own.y));
    // Calls on a QTransform apply to a point in reverse order: anchor to zero, scale, turn, then
    // back with the shift. For an item turned by 90 degrees, a scene shift of (10, 0) becomes (0,
    // -10) here.
    QTransform extra;
    extra.translate(origin.x() + shift.x(), origin.y() + shift.y());
    // setRotation() already applies the object's own angle, so only the animated difference is
    // added.
    extra.rotate(shown.rotation - own.rotation);
    extra.scale(shown.sx, shown.sy);
    extra.translate(-origin.x(), -origin.y());
    setTransform(extra);
    setVisible(m_object->visible);
    update();
}

} // namespace sorvane::designer
