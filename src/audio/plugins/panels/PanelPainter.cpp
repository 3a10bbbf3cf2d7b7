/*
 * Builds brushes and pens, and wraps a QPainter so that a drawing call sets the pen, brush or font
 * it uses. Captions, buttons, grids and bars are put together from the simpler shapes. Gradients
 * lie in the painter's coordinates, not relative to the shape, so a brush has to be built from the
 * area it will fill.
 */
#include "audio/plugins/panels/PanelPainter.h"

#include "core/Painting.h"

#include <QWidget>
#include <QtMath>

#include <cmath>

namespace sorvane::panels {
namespace {

// Taking the base class by value loses nothing, since QGradient itself holds the kind and
// coordinates of its subclasses.
QBrush withStops(QGradient gradient, const QGradientStops& stops)
{
    gradient.setStops(stops);
    return gradient;
}

} // namespace

QPointF polar(QPointF centre, double distance, double degrees)
{
    const double radians = qDegreesToRadians(degrees);
    // Screen y grows downwards, hence the minus: 0 degrees gives (0, -1), straight up, and 90
    // gives (1, 0), to the right.
    return centre + distance * QPointF(std::sin(radians), -std::cos(radians));
}

QPen roundPen(const QColor& color, double width)
{
    return {color, width, Qt::SolidLine, Qt::RoundCap};
}

QBrush downwards(const QRectF& area, const QGradientStops& stops)
{
    return withStops(QLinearGradient(area.topLeft(), area.bottomLeft()), stops);
}

QBrush downwards(const QRectF& area, const QColor& top, const QColor& bottom)
{
    return downwards(area, {{0, top}, {1, bottom}});
}

QBrush upwards(const QRectF& area, const QGradientStops& stops)
{
    return withStops(QLinearGradient(area.bottomLeft(), area.topLeft()), stops);
}

QBrush radial(QPointF centre, double radius, const QGradientStops& stops)
{
    return withStops(QRadialGradient(centre, radius), stops);
}

QBrush radial(QPointF centre, double radius, const QColor& inner, const QColor& outer)
{
    return radial(centre, radius, {{0, inner}, {1, outer}});
}

// The QPainter stays open on the widget for as long as this object lives, so make it a local
// inside that widget's paintEvent.
PanelPainter::PanelPainter(QWidget* widget) : m_painter(widget), m_bounds(widget->rect())
{
    m_painter.setRenderHint(QPainter::Antialiasing);
}

// Sets both together, so that no fill or outline is left over from an earlier shape.
void PanelPainter::use(const QBrush& brush, const QPen& pen)
{
    m_painter.setBrush(brush);
    m_painter.setPen(pen);
}

void PanelPainter::fill(const QRectF& area, const QBrush& brush)
{
    m_painter.fillRect(area, brush);
}

void PanelPainter::box(const QRectF& area, double corner, const QBrush& brush, const QPen& outline)
{
    use(brush, outline);
    m_painter.drawRoundedRect(area, corner, corner);
}

void PanelPainter::disc(QPointF centre, double radius, const QBrush& brush, const QPen& outline)
{
    use(brush, outline);
    m_painter.drawEllipse(centre, radius, radius);
}

void PanelPainter::ring(QPointF centre, double radius, const QPen& pen)
{
    disc(centre, radius, Qt::NoBrush, pen);
}

void PanelPainter::line(QPointF from, QPointF to, const QPen& pen)
{
    m_painter.setPen(pen);
    m_painter.drawLine(from, to);
}

void PanelPainter::path(const QPainterPath& path, const QBrush& brush, const QPen& outline)
{
    use(brush, outline);
    m_painter.drawPath(path);
}

void PanelPainter::arc(QPointF centre, double radius, double startDegrees, double spanDegrees, const QPen& pen)
{
    // Qt counts arc angles in sixteenths of a degree: a span of 270 becomes 4320.
    constexpr int kUnitsPerDegree = 16;
    m_painter.setPen(pen);
    m_painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                      qRound(startDegrees * kUnitsPerDegree), qRound(spanDegrees * kUnitsPerDegree));
}

void PanelPainter::text(const QRectF& area, const QString& text, const Lettering& lettering, Qt::Alignment alignment)
{
    m_painter.setFont(QFont(installedFontFamily(lettering.family), lettering.points,
                            lettering.face == Face::Regular ? QFont::Normal : QFont::Bold,
                            lettering.face == Face::BoldItalic));
    m_painter.setPen(lettering.color);
    m_painter.drawText(area, int(alignment), text);
}

void PanelPainter::centred(const QRectF& area, const QString& text, const Lettering& lettering)
{
    this->text(area, text, lettering, Qt::AlignCenter);
}

void PanelPainter::caption(QPointF anchor, double drop, double width, const QString& text, const Lettering& lettering)
{
    constexpr double kLineHeight = 12;
    // An anchor at (50, 40) with a drop of 10 and a width of 60 gives a box from x 20 to 80 and y
    // 50 to 62.
    centred({anchor.x() - width / 2, anchor.y() + drop, width, kLineHeight}, text, lettering);
}

void PanelPainter::button(const QRectF& area, const QString& text, const ButtonLook& look)
{
    box(area, look.corner, look.fill, look.outline);
    centred(area, text, look.lettering);
}

void PanelPainter::grid(const QRectF& area, int rows, const QColor& color)
{
    // Starting at 1 leaves the top edge bare and puts the last line on the bottom edge: 4 rows in
    // a height of 100 give 25, 50, 75 and 100 below the top.
    for (int row = 1; row <= rows; ++row) {
        const double y = area.top() + row * area.height() / rows;
        line({area.left(), y}, {area.right(), y}, QPen(color, 1, Qt::DotLine));
    }
}

// The gap comes off the right of each column: 20 bars across 100 pixels have a pitch of 5 and,
// with a gap of 2, are 3 wide. The height function must be set, and its result is in pixels and is
// not limited to the area.
void PanelPainter::bars(const QRectF& area, const BarRow& row)
{
    const double pitch = area.width() / row.count;
    for (int i = 0; i < row.count; ++i) {
        const double barHeight = row.height(i);
        const double top =
            row.alignment == Qt::AlignBottom ? area.bottom() - barHeight : area.center().y() - barHeight / 2;
        fill({area.left() + i * pitch, top, pitch - row.gap, barHeight}, row.color);
    }
}

} // namespace sorvane::panels
