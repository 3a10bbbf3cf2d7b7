/*
 * Paints a metal surface, a knob, its track and a needle meter through the caller's PanelPainter,
 * and keeps nothing between calls. Later shapes cover earlier ones, so the order of calls inside a
 * function is the stacking order. Pointers and needles take clockwise angles from straight up,
 * while arcs take Qt's counter-clockwise angles from three o'clock.
 */
#include "audio/plugins/panels/Hardware.h"

#include <algorithm>

namespace sorvane::panels {
namespace {

constexpr double kCapRadius = 3;

// Spreads 0 to 1 over 140 degrees centred on straight up: 0 gives -70, 0.5 gives 0 and 1 gives 70.
// Values outside stop at the ends.
double needleAngle(double value)
{
    return 140 * std::clamp(value, 0.0, 1.0) - 70;
}

} // namespace

void drawBrushedPanel(PanelPainter& painter, const QRectF& area, Metal metal)
{
    const bool dark = metal == Metal::Dark;
    const QGradientStops darkStops{{0, {38, 38, 42}}, {0.5, {28, 28, 32}}, {1, {20, 20, 24}}};
    const QGradientStops lightStops{{0, {195, 195, 200}}, {0.5, {170, 170, 175}}, {1, {140, 140, 148}}};
    painter.box(area, 0, downwards(area, dark ? darkStops : lightStops), QColor(0, 0, 0, 200));

    // Filled rows: an antialiased line on a whole coordinate would cover two, and the grain would be lost.
    for (int row = 0; row < area.height(); row += 2)
        painter.fill({area.left(), area.top() + row, area.width(), 1}, QColor(0, 0, 0, dark ? 25 : 35));
}

void drawMetalKnob(PanelPainter& painter, QPointF centre, double radius, double angle, const MetalKnobLook& look)
{
    const QGradientStops silver{
        {0, {245, 245, 250}}, {0.4, {195, 200, 210}}, {0.7, {130, 135, 145}}, {1, {70, 72, 82}}};
    painter.disc(centre, radius + 2, look.rim, look.rimOutline);
    // The highlight sits half a radius up and to the left, so the far edge of the disc is 1.5
    // radii away, just where the last stop falls.
    painter.disc(centre, radius, radial(centre - radius * QPointF(0.3, 0.4), 1.5 * radius, silver));
    painter.ring(centre, 0.7 * radius, QColor(40, 40, 48, 140));
    painter.line(centre, polar(centre, radius - 4, angle), roundPen({20, 22, 28}, look.pointerWidth));
    painter.disc(centre, kCapRadius, look.cap);
}

void drawKnobTrack(PanelPainter& painter, QPointF centre, double radius, const QPen& pen)
{
    // Starts at 90 - 135 = -45, the lower right, and runs counter-clockwise to 225, the lower
    // left.
    painter.arc(centre, radius, 90 - kKnobSweep / 2, kKnobSweep, pen);
}

void drawVuFace(PanelPainter& painter, const QRectF& area, const QString& label, double value, double needleWidth)
{
    constexpr int kDivisions = 12;
    const QPointF centre = area.center();
    const double radius = std::min(area.width(), area.height()) / 2;

    painter.disc(centre, radius, QColor(20, 20, 22), QColor(Qt::black));
    painter.disc(centre, 0.92 * radius, radial(centre, 0.95 * radius, {240, 230, 200}, {210, 195, 160}));
    for (int tick = 0; tick <= kDivisions; ++tick) {
        // Without the cast, whole-number division would put the first twelve ticks at -70.
        const double angle = needleAngle(double(tick) / kDivisions);
        painter.line(polar(centre, 0.68 * radius, angle), polar(centre, 0.78 * radius, angle), QColor(50, 30, 30));
    }
    painter.arc(centre, 0.78 * radius, 20, -50, {QColor(180, 40, 40), 2});
    painter.centred({centre.x() - radius, centre.y() - 0.05 * radius, 2 * radius, 0.4 * radius}, label,
                    {9, {60, 35, 35}, Face::BoldItalic, "Georgia"});
    painter.line(centre, polar(centre, 0.7 * radius, needleAngle(value)), roundPen({190, 30, 30}, needleWidth));
    painter.disc(centre, kCapRadius, QColor(30, 30, 30));
}

} // namespace sorvane::panels
