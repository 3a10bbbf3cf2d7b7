// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/ColorWheelWidget.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

// Keeps a point inside a unit disc and a luminance, and draws both. A drag starts on the marker,
// moves the point and emits colour offsets mixed from point and luminance; a double click puts
// both back to zero. Painting and mouse handling take the disc from discCentre and discRadius, so
// the marker is drawn where a press looks for it.
constexpr int kBand = 12;      ///< Above and below the disc.
constexpr float kGrab = 12.0f; ///< How near the marker a press must be.
constexpr int kMarkerSize = 12;
const QColor kOutline{60, 60, 70};

} // namespace

ColorWheelWidget::ColorWheelWidget(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    setMinimumSize(120, 140);
    setMaximumSize(200, 220);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QPointF ColorWheelWidget::discCentre(QSize size)
{
    // Half of what is left after both bands, pushed down by one band: a 200 by 220 widget has its
    // centre at (100, 110).
    return {size.width() * 0.5, (size.height() - 2 * kBand) * 0.5 + kBand};
}

float ColorWheelWidget::discRadius(QSize size)
{
    return float(std::min(size.width(), size.height() - 2 * kBand)) * 0.42f;
}

QPointF ColorWheelWidget::marker() const
{
    const QPointF centre = discCentre(size());
    const double radius = discRadius(size());
    // The point's y grows upwards and the widget's downwards, hence the minus. mouseMoveEvent
    // flips it back.
    return {centre.x() + radius * m_point.x(), centre.y() - radius * m_point.y()};
}

void ColorWheelWidget::setColor(float r, float g, float b)
{
    // Red against blue gives x, green against the mean of the two gives y: (0.2, 0, -0.2) lands on
    // (0.4, 0) with luminance 0.
    m_point = {std::clamp(r - b, -1.0f, 1.0f), std::clamp(g - (r + b) * 0.5f, -1.0f, 1.0f)};
    m_luminance = (r + g + b) / 3.0f;
    update();
}

void ColorWheelWidget::reset()
{
    m_point = {};
    m_luminance = 0.0f;
    update();
    emit colorChanged(0, 0, 0);
}

void ColorWheelWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF offset = event->position() - marker();
    // A press elsewhere on the disc starts no drag, so the point does not jump to it.
    if (std::hypot(offset.x(), offset.y()) < kGrab)
        m_dragging = true;
}

void ColorWheelWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void ColorWheelWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    reset();
}

void ColorWheelWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPointF centre = discCentre(size());
    const double radius = discRadius(size());
    double x = (event->position().x() - centre.x()) / radius;
    double y = -(event->position().y() - centre.y()) / radius;
    // Outside the disc the point stays on the rim in the pointer's direction: (2, 0) becomes (1,
    // 0).
    if (const double length = std::hypot(x, y); length > 1) {
        x /= length;
        y /= length;
    }
    m_point = {x, y};
    update();
    const float px = float(x);
    const float py = float(y);
    // With luminance 0, the rim point (1, 0) emits (0.5, 0, -0.5). Dragging leaves m_luminance as
    // it was.
    emit colorChanged(m_luminance + 0.5f * px + 0.167f * py, m_luminance + 0.5f * py,
                      m_luminance - 0.5f * px + 0.167f * py);
}

void ColorWheelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = discCentre(size());
    const double r = discRadius(size());

    QFont font("Segoe UI", 9);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(180, 180, 180));
    painter.drawText(QRectF(0, 0, width(), 16), Qt::AlignCenter, m_caption);

    QConicalGradient hues(c, 0);
    // Thirteen stops for twelve hues: the last wraps to hue 0, so the ring closes without a seam.
    for (int k = 0; k <= 12; ++k)
        hues.setColorAt(k / 12.0, QColor::fromHsv(30 * k % 360, 200, 120, 255));
    const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    painter.setBrush(hues);
    painter.setPen(QPen(kOutline, 2));
    painter.drawEllipse(disc);

    // Grey fading out towards the rim, laid over the hues, so colour strengthens with distance
    // from the centre.
    QRadialGradient shade(c, r);
    shade.setColorAt(0, QColor(80, 80, 80, 220));
    shade.setColorAt(1, QColor(80, 80, 80, 0));
    painter.setBrush(shade);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc);

    painter.setPen(QPen(QColor(100, 100, 110, 120), 1));
    painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));

    const QPointF m = marker();
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.drawEllipse(QRectF(m.x() - kMarkerSize / 2.0, m.y() - kMarkerSize / 2.0, kMarkerSize, kMarkerSize));

    const double bar = c.x() + r + kBand;
    painter.setPen(QPen(kOutline, 2));
    painter.drawLine(QPointF(bar, c.y() + r), QPointF(bar, c.y() - r));
    painter.setBrush(QColor(200, 200, 200));
    // The bar's middle is luminance 0, and positive values move the block up.
    painter.drawRect(QRectF(bar - 4, c.y() - m_luminance * r - 3, 8, 6));
}

} // namespace sorvane
