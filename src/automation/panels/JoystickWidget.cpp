/*
 * Turns left-button drags into a vector in the unit circle and paints the knob from it. Press and
 * move both go through updateFromPosition(), which stores the knob, repaints and emits; release
 * puts the knob back and emits a zero vector. The knob is kept in units of the radius, so it stays
 * in place when the widget is resized.
 */
#include "automation/panels/JoystickWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace sorvane {
namespace {

constexpr int kRingInset = 4;

} // namespace

JoystickWidget::JoystickWidget(QWidget* parent) : QWidget(parent)
{
    // With tracking on, moves arrive without a button held as well, which is why mouseMoveEvent()
    // checks m_dragging.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

int JoystickWidget::radius() const
{
    // The inset leaves room for the outline: a 120 by 120 widget has a radius of 56. A tiny widget
    // gives zero or less, which updateFromPosition() turns away.
    return std::min(width(), height()) / 2 - kRingInset;
}

void JoystickWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    updateFromPosition(event->position().toPoint());
}

void JoystickWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        updateFromPosition(event->position().toPoint());
}

void JoystickWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_knob = {};
    update();
    // The final zero tells listeners that the movement is over; without it they would keep the
    // last vector.
    emit joystickMoved(0.0f, 0.0f);
}

void JoystickWidget::updateFromPosition(QPoint position)
{
    const int r = radius();
    if (r <= 0)
        return;
    double x = (position.x() - width() / 2.0) / r;
    double y = (height() / 2.0 - position.y()) / r;
    const double length = std::hypot(x, y);
    // Outside the ring the direction is kept and the length cut to 1. At 120 by 120, a pointer at
    // (102, 4) gives (0.75, 1.0) with length 1.25, which becomes (0.6, 0.8).
    if (length > 1.0) {
        x /= length;
        y /= length;
    }
    m_knob = {x, y};
    update();
    emit joystickMoved(float(x), float(y));
}

void JoystickWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double r = radius();

    painter.setPen(QPen(QColor("#50505a"), 1.5));
    painter.setBrush(QColor("#1c1c22"));
    painter.drawEllipse(centre, r, r);

    painter.setPen(QPen(QColor("#3c3c46"), 1, Qt::DashLine));
    painter.drawLine(QPointF(centre.x(), centre.y() - r), QPointF(centre.x(), centre.y() + r));
    painter.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));

    painter.setPen(QPen(QColor("#373741"), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 0.12 * r, 0.12 * r);

    const QColor knobColor(m_dragging ? "#6366f1" : "#8c8ca0");
    painter.setPen(QPen(knobColor.darker(130), 1));
    painter.setBrush(knobColor);
    // The knob's y points up and the widget's y points down, so it is subtracted here.
    painter.drawEllipse(QPointF(centre.x() + m_knob.x() * r, centre.y() - m_knob.y() * r), 0.2 * r, 0.2 * r);
}

} // namespace sorvane
