#include "ui/transitions/TBarWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

constexpr int kInset = 4;
constexpr int kTrackHeight = 6;
constexpr QSize kHandle{16, 30};

/// From either end of the widget to the centre of a handle that rests there.
constexpr int kEndMargin = kInset + kHandle.width() / 2;

void fillRounded(QPainter& painter, const QRect& area, int radius, const QColor& color, const QPen& pen = Qt::NoPen)
{
    painter.setPen(pen);
    painter.setBrush(color);
    painter.drawRoundedRect(area, radius, radius);
}

} // namespace

TBarWidget::TBarWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(60, 40);
    setCursor(Qt::SizeHorCursor);
}

void TBarWidget::setPosition(float position)
{
    position = std::clamp(position, 0.0f, 1.0f);
    if (position == m_position)
        return;
    m_position = position;
    update();
}

int TBarWidget::travel() const
{
    return width() - 2 * kEndMargin;
}

float TBarWidget::positionAt(qreal x) const
{
    if (travel() <= 0)
        return 0.0f;
    return std::clamp(float(std::lround(x) - kEndMargin) / float(travel()), 0.0f, 1.0f);
}

void TBarWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        const float position = positionAt(event->position().x());
        setPosition(position);
        emit positionChanged(position);
    }
    QWidget::mousePressEvent(event);
}

void TBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endDrag();
    QWidget::mouseReleaseEvent(event);
}

void TBarWidget::mouseMoveEvent(QMouseEvent* event)
{
    const float position = positionAt(event->position().x());
    if (m_dragging && event->buttons().testFlag(Qt::LeftButton) && position != m_position) {
        setPosition(position);
        emit positionChanged(position);
    }
    QWidget::mouseMoveEvent(event);
}

void TBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0x2b2b2b));

    const int offset = int(float(travel()) * m_position);
    QRect track(kInset, (height() - kTrackHeight) / 2, width() - 2 * kInset, kTrackHeight);
    fillRounded(painter, track, 3, QColor(0x555555));
    track.setWidth(offset + kHandle.width() / 2);
    if (track.isValid())
        fillRounded(painter, track, 3, QColor(0x6688cc));

    const QRect handle({kInset + offset, (height() - kHandle.height()) / 2}, kHandle);
    const QColor rim(0x6699dd);
    fillRounded(painter, handle, 2, rim, rim);
    fillRounded(painter, handle.adjusted(1, 1, -1, -1), 2, QColor(0x5588cc));

    painter.setPen(QColor(0x3366aa));
    for (const int grip : {10, 15, 20})
        painter.drawLine(handle.topLeft() + QPoint(5, grip), handle.topLeft() + QPoint(11, grip));
}

} // namespace sorvane
