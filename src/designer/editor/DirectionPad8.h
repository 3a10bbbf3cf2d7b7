#pragma once

#include "designer/model/Storyboard.h"

#include <QWidget>

namespace sorvane::designer {

/// Three by three cells for picking one of the eight compass directions, or none in the middle. GUI thread only.
class DirectionPad8 : public QWidget {
    Q_OBJECT

public:
    explicit DirectionPad8(QWidget* parent = nullptr);

    Direction8 direction() const { return m_direction; }
    /// Any value is kept; one outside the compass lights the middle cell.
    void setDirection(Direction8 direction);

    /// Cells count row by row from the top left; -1 outside the widget.
    int cellAt(QPoint point) const;
    static Direction8 cellDirection(int cell);
    static int highlightCell(Direction8 direction);

    QSize sizeHint() const override { return {96, 96}; }
    QSize minimumSizeHint() const override { return {80, 80}; }

signals:
    void directionChanged(sorvane::designer::Direction8 direction);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Direction8 m_direction = Direction8::None;
};

} // namespace sorvane::designer
