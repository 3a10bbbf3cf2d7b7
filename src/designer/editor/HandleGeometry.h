#pragma once

#include <QPointF>
#include <QRectF>

#include <array>

namespace sorvane::designer {

/// The handle being dragged. The numbers go clockwise from the top-left corner.
enum class SelectionHandle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Rotation, None };

/// Where the handles of a selection frame are, for painting them and for grabbing them alike. The frame is in scene
/// units; @p pixel is the size of one screen pixel in scene units, so that handles keep their size at every zoom.
class HandleGeometry {
public:
    static constexpr double kSquareSide = 12;     ///< Screen pixels.
    static constexpr double kRotationOffset = 28; ///< Screen pixels above the frame.
    static constexpr double kRotationRadius = 6;  ///< Drawn; the grip reaches one pixel further.

    HandleGeometry(const QRectF& frame, double pixel) : m_frame(frame), m_pixel(pixel) {}

    QPointF centre(SelectionHandle handle) const;
    QRectF square(SelectionHandle handle) const;
    double rotationRadius() const { return kRotationRadius * m_pixel; }

    /// The squares first, in handle order, then the rotation knob; None when @p point misses them all.
    SelectionHandle hit(QPointF point) const;

    /// The eight squares in the order in which they are painted.
    static constexpr std::array kSquares{
        SelectionHandle::TopLeft, SelectionHandle::TopRight, SelectionHandle::BottomLeft, SelectionHandle::BottomRight,
        SelectionHandle::Top,     SelectionHandle::Bottom,   SelectionHandle::Left,       SelectionHandle::Right};

private:
    QRectF m_frame;
    double m_pixel;
};

} // namespace sorvane::designer
