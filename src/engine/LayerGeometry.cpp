/*
 * Turns a LayerTransform into a kept area and a matrix, and works out from them which canvas
 * pixels a picture touches. bounds() rounds outwards and interior() inwards, so the first may
 * claim too much and the second too little. Both use onCanvas(), which cuts to the crops before
 * mapping and to the canvas afterwards. A value that is not finite leaves the kept area empty, so
 * nothing counts as drawn.
 */
#include "engine/LayerGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvane {
namespace {

constexpr double kLargestCrop = 0.99;
constexpr double kThinnestSliver = 0.01;

/// A misplacement, in pixels, that nobody can see.
constexpr double kAlignmentTolerance = 0.01;

/// A pixel is drawn when its centre is covered; half of that margin is kept for the rasteriser's rounding.
constexpr double kRasterMargin = 0.25;

/// The start and length of what two opposite crops leave.
std::pair<double, double> keptSpan(float nearCrop, float farCrop)
{
    const double start = std::clamp(double(nearCrop), 0.0, kLargestCrop);
    // Crops of 0.3 and 0.5 leave a length of 0.2. Crops of 0.8 and 0.7 overlap, and still leave
    // 0.01 from 0.8 on.
    return {start, std::max(1.0 - start - std::clamp(double(farCrop), 0.0, kLargestCrop), kThinnestSliver)};
}

bool isFinite(const LayerTransform& t)
{
    const auto values = {t.x, t.y, t.scaleX, t.scaleY, t.rotation, t.cropTop, t.cropRight, t.cropBottom, t.cropLeft};
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

bool coincide(double a, double b)
{
    return std::abs(a - b) < kAlignmentTolerance;
}

} // namespace

QRectF croppedArea(const LayerTransform& transform)
{
    const auto [left, width] = keptSpan(transform.cropLeft, transform.cropRight);
    const auto [top, height] = keptSpan(transform.cropTop, transform.cropBottom);
    return {left, top, width, height};
}

// QTransform applies the last call first: the picture is centred on the origin, scaled to pixels,
// turned, then moved. With x 0 and scaleX 0.5 on a canvas 1920 wide, it spans 480 to 1440.
LayerGeometry::LayerGeometry(const LayerTransform& transform, QSize canvas) : m_canvas(canvas)
{
    if (!isFinite(transform))
        return;

    m_kept = croppedArea(transform);
    // croppedArea() counts from the top. A top crop of 0.25 keeps 0.25 to 1 there, which is 0 to
    // 0.75 from the bottom.
    m_kept.moveTop(1.0 - m_kept.bottom());

    // Turning happens in pixels, so that a picture keeps its right angles on a canvas that is not square.
    m_toCanvas.translate((1.0 + transform.x) * canvas.width() / 2.0, (1.0 + transform.y) * canvas.height() / 2.0)
        .rotate(-std::fmod(transform.rotation, 360.0f))
        .scale(double(transform.scaleX) * canvas.width(), double(transform.scaleY) * canvas.height())
        .translate(-0.5, -0.5);
}

QRect LayerGeometry::bounds(const QRectF& area) const
{
    const QRectF placed = onCanvas(area);
    return placed.isEmpty() ? QRect() : placed.toAlignedRect();
}

QRect LayerGeometry::interior() const
{
    const QRectF placed = onCanvas(m_kept);
    if (m_toCanvas.isRotating() || placed.isEmpty())
        return {};
    // A left edge at 10.2 gives pixel 10, whose centre at 10.5 is covered with enough margin, but
    // 10.3 gives 11. A right edge at 20.7 makes 19 the last pixel.
    const int left = int(std::ceil(placed.left() - kRasterMargin));
    const int first = int(std::ceil(placed.top() - kRasterMargin));
    const QRect inside(left, first, int(placed.right() + kRasterMargin) - left,
                       int(placed.bottom() + kRasterMargin) - first);
    return inside.isEmpty() ? QRect() : inside;
}

std::optional<QPoint> LayerGeometry::pixelOffset(QSize picture) const
{
    const QTransform& map = m_toCanvas;
    const bool aligned = !map.isRotating() && coincide(map.m11(), picture.width()) &&
                         coincide(map.m22(), picture.height()) && coincide(map.dx(), std::round(map.dx())) &&
                         coincide(map.dy(), std::round(map.dy()));
    if (!aligned || onCanvas(m_kept).isEmpty())
        return std::nullopt;
    return QPointF(map.dx(), map.dy()).toPoint();
}

QRectF LayerGeometry::onCanvas(const QRectF& area) const
{
    const QRectF shown = area & m_kept;
    return shown.isEmpty() ? QRectF() : m_toCanvas.mapRect(shown) & QRectF(QPointF(), m_canvas);
}

} // namespace sorvane
