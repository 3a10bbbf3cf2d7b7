/*
 * Places the handles for painting and for grabbing; square() and hit() both start from centre(),
 * so what is drawn and what reacts to the pointer stay together at any zoom.
 */
#include "designer/editor/HandleGeometry.h"

#include <cmath>

namespace sorvane::designer {

QPointF HandleGeometry::centre(SelectionHandle handle) const
{
    const QRectF& f = m_frame;
    switch (handle) {
    case SelectionHandle::TopLeft:
        return f.topLeft();
    case SelectionHandle::Top:
        return {f.center().x(), f.top()};
    case SelectionHandle::TopRight:
        return f.topRight();
    case SelectionHandle::Right:
        return {f.right(), f.center().y()};
    case SelectionHandle::BottomRight:
        return f.bottomRight();
    case SelectionHandle::Bottom:
        return {f.center().x(), f.bottom()};
    case SelectionHandle::BottomLeft:
        return f.bottomLeft();
    case SelectionHandle::Left:
        return {f.left(), f.center().y()};
    case SelectionHandle::Rotation:
        // The scene's y grows downwards, so subtracting lifts the knob above the frame. At zoom 2
        // a pixel is 0.5 units, which puts it 14 units up.
        return {f.center().x(), f.top() - kRotationOffset * m_pixel};
    case SelectionHandle::None:
        break;
    }
    return f.center();
}

QRectF HandleGeometry::square(SelectionHandle handle) const
{
    const double side = kSquareSide * m_pixel;
    const QPointF c = centre(handle);
    return {c.x() - side / 2, c.y() - side / 2, side, side};
}

SelectionHandle HandleGeometry::hit(QPointF point) const
{
    const double reach = kSquareSide * m_pixel / 2;
    // Relies on the enum giving the squares the numbers 0 to 7. Where squares overlap on a small
    // frame, the lowest number wins.
    for (int i = 0; i < 8; ++i) {
        const QPointF c = centre(SelectionHandle(i));
        if (std::abs(point.x() - c.x()) <= reach && std::abs(point.y() - c.y()) <= reach)
            return SelectionHandle(i);
    }
    const QPointF knob = centre(SelectionHandle::Rotation);
    // Compared squared, which saves a root: with pixel 1 the grip is 7, and a point 7 away still
    // counts, 49 <= 49.
    const double grip = (kRotationRadius + 1) * m_pixel;
    const QPointF d = point - knob;
    if (d.x() * d.x() + d.y() * d.y() <= grip * grip)
        return SelectionHandle::Rotation;
    return SelectionHandle::None;
}

} // namespace sorvane::designer
