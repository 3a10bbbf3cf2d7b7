/*
 * Shows a three by three pad and turns a left click into a direction. A click runs from cellAt()
 * through cellDirection() to setDirection(), which stores the value, asks for a repaint and
 * signals the change. Painting goes the other way, from the stored direction to the cell to light,
 * and both ways rely on the same cell table.
 */
#include "designer/editor/DirectionPad8.h"

#include "designer/model/AnimationNames.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace sorvane::designer {
namespace {

using enum Direction8;
// Row by row from the top left, matching the numbers from cellAt(): index 2 is NE and index 7 is
// S. None has to stay at kCentreCell.
constexpr std::array kCellDirections{NW, N, NE, W, None, E, SW, S, SE};
constexpr int kCentreCell = 4;

} // namespace

DirectionPad8::DirectionPad8(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
}

// Setting the present value again does nothing, so two controls that update each other come to
// rest. The member changes before the signal, so receivers already read the new value.
void DirectionPad8::setDirection(Direction8 direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
    emit directionChanged(direction);
}

int DirectionPad8::cellAt(QPoint point) const
{
    // This check also rules out a zero width or height before the divisions below.
    if (point.x() < 0 || point.x() >= width() || point.y() < 0 || point.y() >= height())
        return -1;
    // Multiplying before dividing keeps the integer result exact. In a 96 by 96 pad, the point
    // (40, 70) gives row 210 / 96 = 2 and column 120 / 96 = 1, so cell 7.
    return (point.y() * 3 / height()) * 3 + point.x() * 3 / width();
}

Direction8 DirectionPad8::cellDirection(int cell)
{
    return cell >= 0 && cell < int(kCellDirections.size()) ? kCellDirections[size_t(cell)] : None;
}

int DirectionPad8::highlightCell(Direction8 direction)
{
    for (size_t cell = 0; cell < kCellDirections.size(); ++cell) {
        if (kCellDirections[cell] == direction && direction != None)
            return int(cell);
    }
    return kCentreCell;
}

void DirectionPad8::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click in the middle yields None and so clears the direction.
    if (const int cell = cellAt(event->position().toPoint()); cell != -1)
        setDirection(cellDirection(cell));
    event->accept();
}

void DirectionPad8::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0x1e, 0x1e, 0x26));
    const int cw = width() / 3, ch = height() / 3;
    const int middleX = (cw - 1) / 2, middleY = (ch - 1) / 2;
    const int lit = highlightCell(m_direction);
    for (int cell = 0; cell < 9; ++cell) {
        const int col = cell % 3, row = cell / 3;
        const bool isLit = cell == lit;
        painter.setPen(QPen(QColor(0x3c, 0x3c, 0x48), 1));
        painter.setBrush(isLit                 ? QColor(0x5c, 0xb8, 0xff)
                         : cell == kCentreCell ? QColor(0x37, 0x37, 0x41)
                                               : QColor(0x2a, 0x2a, 0x32));
        painter.drawRoundedRect(QRectF(col * cw + 2, row * ch + 2, cw - 4, ch - 4), 4, 4);

        const QColor ink = isLit ? QColor(Qt::white) : QColor(0xa0, 0xa5, 0xb4);
        painter.setPen(QPen(ink, 2));
        painter.setBrush(Qt::NoBrush);
        const QPointF c(col * cw + middleX, row * ch + middleY);
        // The middle cell gets a dot and skips the arrow code, which needs a direction with a
        // length.
        if (cell == kCentreCell) {
            painter.setBrush(ink);
            painter.drawEllipse(QRectF(c.x() - 3, c.y() - 3, 6, 6));
            continue;
        }
        const QPoint step = directionStep(cellDirection(cell));
        // A diagonal step such as (1, 1) is about 1.414 long; the factor brings it back to 1, so
        // all arrows are equally long.
        const double diagonal = step.x() != 0 && step.y() != 0 ? 0.707 : 1.0;
        const QPointF unit(step.x() * diagonal, step.y() * diagonal);
        // With cells of 32 pixels r is 8.96, so the shaft is about 18 pixels long and centred in
        // its cell.
        const double r = 0.28 * std::min(cw, ch);
        const QPointF tip = c + r * unit;
        painter.drawLine(c - r * unit, tip);
        const double head = 0.45 * r;
        const QPointF back = tip - head * unit;
        // Swapping the coordinates and negating one gives the perpendicular: for east, (1, 0)
        // becomes (0, 1). The two strokes of the head lie on either side of the shaft.
        const QPointF across = 0.6 * head * QPointF(-unit.y(), unit.x());
        painter.drawLine(tip, back + across);
        painter.drawLine(tip, back - across);
    }
}

} // namespace sorvane::designer
