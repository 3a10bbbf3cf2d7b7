/*
 * Keeps the drawing twice: as a list of finished strokes and as an image they have been painted
 * into. A left press begins the current stroke, moves extend it, and the release puts it in the
 * list. Freehand strokes enter the image piece by piece as the mouse moves, whereas a shape is
 * painted over the image at each repaint and enters it on release. A resize rebuilds the image
 * from the list.
 */
#include "app/monitors/TelestratorWidget.h"

#include "core/Painting.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {
namespace {

using Stroke = TelestratorWidget::Stroke;
using Tool = TelestratorWidget::Tool;

constexpr int kMarkerAlpha = 60;

// In pen widths.
constexpr int kMarkerWidth = 6;
constexpr int kEraserWidth = 4;
constexpr int kArrowHeadLength = 5;

bool isShape(const Stroke& stroke)
{
    return stroke.tool == Tool::Arrow || stroke.tool == Tool::Rect || stroke.tool == Tool::Ellipse;
}

QPen roundPen(const QColor& color, int width)
{
    return {color, qreal(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

// Draws segment by segment, just as extendStroke() does during the drag. The see-through marker
// overlaps itself at the joints, so one continuous path would look different after a resize.
void drawFreehand(QPainter& painter, const QList<QPoint>& points, const QPen& pen)
{
    painter.setPen(pen);
    for (qsizetype i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1], points[i]);
}

void drawArrow(QPainter& painter, const Stroke& stroke)
{
    constexpr double kSpread = std::numbers::pi / 6;
    const QPoint tail = stroke.points.first();
    const QPoint tip = stroke.points.last();
    const double direction = std::atan2(tip.y() - tail.y(), tip.x() - tail.x());
    // The two rear corners lie 30 degrees either side of the shaft. With a width of 3 the sides
    // are 15 long, so an arrow from (0, 0) to (100, 0) has them at (88, 7) and (88, -7).
    const auto corner = [&, length = kArrowHeadLength * stroke.width](double angle) {
        return tip - QPoint(int(length * std::cos(angle)), int(length * std::sin(angle)));
    };

    painter.setPen(roundPen(stroke.color, stroke.width));
    painter.drawLine(tail, tip);
    painter.setBrush(stroke.color);
    painter.drawPolygon(QPolygon{tip, corner(direction - kSpread), corner(direction + kSpread)});
}

} // namespace

TelestratorWidget::TelestratorWidget(QWidget* parent) : QWidget(parent), m_image(makeCanvas({1, 1}))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setDrawingEnabled(false);
}

void TelestratorWidget::setDrawingEnabled(bool enabled)
{
    m_drawingEnabled = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    setCursor(enabled ? Qt::CrossCursor : Qt::ArrowCursor);
    update();
}

void TelestratorWidget::setPenWidth(int width)
{
    // Marker, eraser and arrow head multiply this width, and 0 would give them no size of their
    // own.
    m_penWidth = std::max(width, 1);
}

void TelestratorWidget::clear()
{
    m_strokes.clear();
    // Clearing during a drag also ends that stroke: with none current, further moves go to the
    // base class.
    m_currentStroke.reset();
    m_image.fill(Qt::transparent);
    update();
}

void TelestratorWidget::paintStroke(QPainter& painter, const Stroke& stroke)
{
    // A click without movement has a single point and draws nothing.
    if (stroke.points.size() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(stroke.color, stroke.width));
    painter.setBrush(Qt::NoBrush);

    // Normalised, so that a shape can be dragged in any direction from its first corner.
    const QRect bounds = QRect(stroke.points.first(), stroke.points.last()).normalized();
    const QColor markerColor(stroke.color.red(), stroke.color.green(), stroke.color.blue(), kMarkerAlpha);
    switch (stroke.tool) {
    case Tool::Pen:
        drawFreehand(painter, stroke.points, roundPen(stroke.color, stroke.width));
        break;
    case Tool::Marker:
        drawFreehand(painter, stroke.points, roundPen(markerColor, kMarkerWidth * stroke.width));
        break;
    case Tool::Arrow:
        drawArrow(painter, stroke);
        break;
    case Tool::Rect:
        painter.drawRect(bounds);
        break;
    case Tool::Ellipse:
        painter.drawEllipse(bounds);
        break;
    case Tool::Eraser:
        // Clears the pixels whatever the pen's colour. That suits the image but would cut a hole
        // in anything else, and paintEvent() paints only shapes directly.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        drawFreehand(painter, stroke.points, roundPen(Qt::transparent, kEraserWidth * stroke.width));
        break;
    }
    painter.restore();
}

void TelestratorWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_drawingEnabled || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The stroke copies the tool, colour and width, so changing them during a drag does not affect
    // it. It starts with one point, which extendStroke() relies on.
    m_currentStroke = Stroke{m_tool, m_penColor, m_penWidth, {event->position().toPoint()}};
}

void TelestratorWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drawingEnabled || !m_currentStroke)
        return QWidget::mouseMoveEvent(event);
    extendStroke(event->position().toPoint());
    update();
}

void TelestratorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawingEnabled || !m_currentStroke || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A freehand stroke is in the image already, and drawing it again would make the marker
    // denser.
    if (isShape(*m_currentStroke))
        drawIntoImage(*m_currentStroke);
    m_strokes.push_back(std::move(*m_currentStroke));
    // Moving the stroke out leaves the optional filled, so it has to be emptied to end the drag.
    m_currentStroke.reset();
    update();
}

void TelestratorWidget::extendStroke(QPoint point)
{
    // The caller has made sure that there is a current stroke.
    Stroke& stroke = *m_currentStroke;
    if (isShape(stroke)) {
        stroke.points = {stroke.points.first(), point};
    } else if (point != stroke.points.last()) {
        // Paints just the new piece: after points A and B, a move to C draws from B to C.
        drawIntoImage({stroke.tool, stroke.color, stroke.width, {stroke.points.last(), point}});
        stroke.points.append(point);
    }
}

void TelestratorWidget::drawIntoImage(const Stroke& stroke)
{
    QPainter painter(&m_image);
    paintStroke(painter, stroke);
}

void TelestratorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    if (m_currentStroke && isShape(*m_currentStroke))
        paintStroke(painter, *m_currentStroke);
}

void TelestratorWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_image = makeCanvas(size().expandedTo({1, 1}));
    // Strokes are replayed in the order they were made, because an eraser stroke must remove only
    // what came before it. Their points are not scaled, so the drawing keeps its place from the
    // top left corner, and parts cut off by a smaller size return with a larger one.
    for (const Stroke& stroke : m_strokes)
        drawIntoImage(stroke);
}

} // namespace sorvane
