#pragma once

#include <QBrush>
#include <QColor>
#include <QGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <functional>

class QWidget;

/// What the effect panels and their controls are painted with. GUI thread only.
namespace sorvane::panels {

enum class Face { Regular, Bold, BoldItalic };

struct Lettering {
    int points;
    QColor color;
    Face face = Face::Regular;
    const char* family = "Arial";
};

constexpr Lettering bold(int points, QColor color)
{
    return {points, color, Face::Bold};
}

/// The usual lettering on a dark panel.
inline constexpr QColor kLabelColor{220, 220, 230};
inline constexpr Lettering kLabel = bold(7, kLabelColor);
inline constexpr Lettering kSmallLabel = bold(6, kLabelColor);

/// The point at @p distance from @p centre in the direction of @p degrees, where 0 is up and positive is clockwise.
QPointF polar(QPointF centre, double distance, double degrees);

QPen roundPen(const QColor& color, double width);

/// From the top edge of @p area to its bottom edge.
QBrush downwards(const QRectF& area, const QGradientStops& stops);
QBrush downwards(const QRectF& area, const QColor& top, const QColor& bottom);

/// From the bottom edge of @p area to its top edge, as a meter reads.
QBrush upwards(const QRectF& area, const QGradientStops& stops);

QBrush radial(QPointF centre, double radius, const QGradientStops& stops);
QBrush radial(QPointF centre, double radius, const QColor& inner, const QColor& outer);

/// Paints antialiased shapes on a widget. Each call says all about its shape, so none depends on an earlier one.
class PanelPainter {
public:
    struct ButtonLook {
        QColor fill;
        QPen outline;
        Lettering lettering;
        double corner = 3;
    };

    /// Equal columns across an area, with one bar in each.
    struct BarRow {
        int count;
        double gap = 2;
        QColor color;
        Qt::Alignment alignment = Qt::AlignBottom; ///< Or Qt::AlignVCenter.
        std::function<double(int index)> height;
    };

    explicit PanelPainter(QWidget* widget);

    QRectF bounds() const { return m_bounds; }
    double width() const { return m_bounds.width(); }
    double height() const { return m_bounds.height(); }

    void fill(const QRectF& area, const QBrush& brush);
    void box(const QRectF& area, double corner, const QBrush& brush, const QPen& outline = Qt::NoPen);
    void disc(QPointF centre, double radius, const QBrush& brush, const QPen& outline = Qt::NoPen);
    void ring(QPointF centre, double radius, const QPen& pen);
    void line(QPointF from, QPointF to, const QPen& pen);
    void path(const QPainterPath& path, const QBrush& brush, const QPen& outline);

    /// In Qt's angles: 0 is at three o'clock and positive is counter-clockwise.
    void arc(QPointF centre, double radius, double startDegrees, double spanDegrees, const QPen& pen);

    void text(const QRectF& area, const QString& text, const Lettering& lettering,
              Qt::Alignment alignment = Qt::AlignLeft);
    void centred(const QRectF& area, const QString& text, const Lettering& lettering);

    /// One line, centred in a box that hangs @p drop pixels below @p anchor.
    void caption(QPointF anchor, double drop, double width, const QString& text, const Lettering& lettering = kLabel);

    void button(const QRectF& area, const QString& text, const ButtonLook& look);

    /// A dotted line under each of @p rows equal rows.
    void grid(const QRectF& area, int rows, const QColor& color);
    void bars(const QRectF& area, const BarRow& row);

private:
    void use(const QBrush& brush, const QPen& pen);

    QPainter m_painter;
    QRectF m_bounds;
};

} // namespace sorvane::panels
