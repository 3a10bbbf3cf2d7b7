#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QRectF>

namespace sorvane::designer {

enum class Geometry { Plane, Cube };

/// An object's box and placement in canvas pixels. Rotation and scale act about the anchor.
struct Transform {
    double x = 0;
    double y = 0;
    double w = 200;
    double h = 80;
    double rotation = 0; ///< Degrees, clockwise on screen.
    double ax = 0.5;     ///< The anchor, as a fraction of the box.
    double ay = 0.5;
    double sx = 1;
    double sy = 1;
    Geometry geometry = Geometry::Plane;

    /// The box before rotation and scale.
    QRectF rect() const { return {x, y, w, h}; }
    void setRect(const QRectF& box) { box.getRect(&x, &y, &w, &h); }

    QJsonObject toJson() const;
    static Transform fromJson(const QJsonObject& object);

    bool operator==(const Transform&) const = default;
};

} // namespace sorvane::designer
