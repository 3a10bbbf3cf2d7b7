/*
 * Turns drags, wheel steps and double clicks into calls of setValue, which limits the value,
 * repaints and signals a change. Painting maps the value's place in the range to a pointer angle.
 * The range may be negative, and its sign carries through the arithmetic to reverse the knob.
 */
#include "audio/plugins/panels/RotaryKnob.h"

#include "audio/plugins/panels/Hardware.h"
#include "widgets/WheelGuard.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

using namespace panels;

constexpr double kSmallestChange = 1e-9;
constexpr double kDragPixelsPerRange = 200;
constexpr double kWheelStepsPerRange = 100;
constexpr int kLabelHeight = 18;

constexpr MetalKnobLook kLook{.rim = {20, 20, 24}, .rimOutline = {0, 0, 0}, .pointerWidth = 2.6, .cap = {20, 22, 28}};

} // namespace

// The limits must stay declared ahead of the value, because clamped reads them during
// initialisation.
RotaryKnob::RotaryKnob(const QString& label, QWidget* parent, double minimum, double maximum, double value)
    : QWidget(parent),
      m_label(label),
      m_minimum(minimum),
      m_maximum(maximum),
      m_value(clamped(value)),
      m_defaultValue(m_value)
{
    setCursor(Qt::SizeVerCursor);
    setFocusPolicy(Qt::StrongFocus);
    guardWheel(*this);
    setMinimumSize(RotaryKnob::minimumSizeHint());
}

double RotaryKnob::clamped(double value) const
{
    // std::clamp needs its lower bound first, and a reversed knob has its minimum above its
    // maximum.
    return std::clamp(value, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
}

void RotaryKnob::setValue(double value)
{
    value = clamped(value);
    // Dropping equal values also ends the exchange when a listener sets the same value back.
    if (std::abs(value - m_value) < kSmallestChange)
        return;
    m_value = value;
    update();
    emit valueChanged(value);
}

void RotaryKnob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragStartY = qRound(event->position().y());
    m_dragStartValue = m_value;
}

void RotaryKnob::mouseMoveEvent(QMouseEvent* event)
{
    // Measured from the press, not the last move, so rounding does not add up. On a range of 0 to
    // 10, 50 pixels up adds 50 / 200 * 10 = 2.5.
    if (m_dragging)
        setValue(m_dragStartValue + (m_dragStartY - qRound(event->position().y())) / kDragPixelsPerRange * range());
}

void RotaryKnob::mouseDoubleClickEvent(QMouseEvent*)
{
    setValue(m_defaultValue);
}

void RotaryKnob::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    setValue(m_value + range() / kWheelStepsPerRange * steps);
    event->accept();
}

void RotaryKnob::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const QRectF dial = painter.bounds().adjusted(0, 0, 0, -kLabelHeight);
    const double radius = 0.42 * std::min(dial.width(), dial.height());
    // A zero range would divide by zero, so the pointer rests at the start. Position 0 turns it to
    // -135 degrees, 0.25 to -67.5 and 1 to 135.
    const double position = range() == 0.0 ? 0.0 : (m_value - m_minimum) / range();

    drawMetalKnob(painter, dial.center(), radius, (position - 0.5) * kKnobSweep, kLook);
    drawKnobTrack(painter, dial.center(), radius + 4, QColor(180, 180, 195, 100));
    painter.centred({0, dial.bottom(), dial.width(), 16}, m_label, kLabel);
}

} // namespace sorvane
