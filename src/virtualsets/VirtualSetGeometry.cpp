/*
 * Computes where layers land in the frame, flat or in perspective. layerRect gives the unrotated
 * rectangle; when isTurned reports a rotation, projectQuad can take that rectangle and turn it
 * into four projected corners. projectTurnedPlane does the same for a whole frame turned about its
 * vertical centre line. Both projections share the corner order, the rotation and the test for
 * facing the eye, and nothing here keeps state.
 */
#include "virtualsets/VirtualSetGeometry.h"

#include <array>
#include <cmath>

namespace sorvane::vset {
namespace {

constexpr double kTurnThreshold = 0.0001;
constexpr double kNearestDepth = 0.0001;
// Half of the 45° field of view.
const double kHalfFieldTangent = std::tan(22.5 * M_PI / 180.0);

struct Point3 {
    double x, y, z;
};

/// Rz(z) Ry(y) Rx(x) applied to @p p: right-handed, radians.
Point3 rotate(Point3 p, double x, double y, double z)
{
    const Point3 a{p.x, p.y * std::cos(x) - p.z * std::sin(x), p.y * std::sin(x) + p.z * std::cos(x)};
    const Point3 b{a.x * std::cos(y) + a.z * std::sin(y), a.y, -a.x * std::sin(y) + a.z * std::cos(y)};
    return {b.x * std::cos(z) - b.y * std::sin(z), b.x * std::sin(z) + b.y * std::cos(z), b.z};
}

// Clockwise on screen from the top left, with y downwards. facesTheEye relies on this order for
// its sign.
constexpr std::array<QPointF, 4> kUnitCorners{{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}};

/// Turning the quad away from the eye reverses its winding; edge on, it has no area.
bool facesTheEye(const QPolygonF& quad)
{
    // The shoelace sum, twice the signed area: the unturned unit corners give 2, and a mirrored
    // quad gives a negative sum.
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = quad[i];
        const QPointF& b = quad[(i + 1) % 4];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum > 0;
}

} // namespace

QRectF layerRect(const VirtualSetLayer& layer, const VirtualSetCamera& camera, QSizeF frame)
{
    const double width = double(layer.zoomX) * camera.zoomX * frame.width();
    const double height = double(layer.zoomY) * camera.zoomY * frame.height();
    // The pan is added before the magnification, so offsets grow with the zoom. In a frame 1920
    // wide, an offset of 0.25 at camera zoom 2 puts the centre at 960 + 0.25 * 2 * 1920 = 1920.
    const double centreX = frame.width() / 2 + (double(layer.x) + camera.x) * camera.zoomX * frame.width();
    const double centreY = frame.height() / 2 + (double(layer.y) + camera.y) * camera.zoomY * frame.height();
    return {centreX - width / 2, centreY - height / 2, width, height};
}

bool isTurned(const VirtualSetLayer& layer, const VirtualSetCamera& camera)
{
    for (const float angle :
         {layer.rotateX, layer.rotateY, layer.rotateZ, camera.rotateX, camera.rotateY, camera.rotateZ}) {
        if (std::abs(angle) > kTurnThreshold)
            return true;
    }
    return false;
}

std::optional<QPolygonF> projectQuad(const QRectF& rect, const VirtualSetLayer& layer, const VirtualSetCamera& camera)
{
    // About 1304 pixels, the distance at which a point at depth 0 projects onto itself, so an
    // unturned layer keeps the size of its rectangle. The rectangle must therefore be in
    // kFrameSize pixels.
    const double eye = kFrameSize.height() / 2.0 / kHalfFieldTangent;
    const Point3 centre{kFrameSize.width() / 2.0, kFrameSize.height() / 2.0, 0};
    const QPointF middle = rect.center();
    QPolygonF quad;
    for (const QPointF& corner : kUnitCorners) {
        const Point3 own = rotate({corner.x() * rect.width(), corner.y() * rect.height(), 0}, layer.rotateX,
                                  layer.rotateY, layer.rotateZ);
        // The layer turns about its own centre first; only then is it placed relative to the frame
        // centre, about which the camera turns.
        const Point3 offset{middle.x() + own.x - centre.x, middle.y() + own.y - centre.y, own.z};
        const Point3 p = rotate(offset, camera.rotateX, camera.rotateY, camera.rotateZ);
        const double depth = eye - p.z;
        // Written as a negation so that a NaN depth is refused too.
        if (!(depth > kNearestDepth))
            return std::nullopt;
        quad << QPointF(centre.x + p.x * eye / depth, centre.y + p.y * eye / depth);
    }
    if (!facesTheEye(quad))
        return std::nullopt;
    return quad;
}

std::optional<QPolygonF> projectTurnedPlane(QSizeF frame, double degrees, double pushBack)
{
    const double distance = frame.height() / (2 * kHalfFieldTangent);
    // Only the eye moves back while the projection keeps its scale, so the plane shrinks: a
    // pushBack of 1 shows an unturned plane at 1 / 1.1, about 91 % of its size.
    const double eye = distance * (1 + 0.1 * pushBack);
    const double angle = degrees * M_PI / 180.0;
    QPolygonF quad;
    for (const QPointF& corner : kUnitCorners) {
        const Point3 p = rotate({corner.x() * frame.width(), corner.y() * frame.height(), 0}, 0, angle, 0);
        const double depth = eye - p.z;
        if (!(depth > kNearestDepth))
            return std::nullopt;
        quad << QPointF(frame.width() / 2 + p.x * distance / depth, frame.height() / 2 + p.y * distance / depth);
    }
    if (!facesTheEye(quad))
        return std::nullopt;
    return quad;
}

} // namespace sorvane::vset
