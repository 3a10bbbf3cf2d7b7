#pragma once

#include <QPointF>
#include <QWidget>

namespace sorvane {

/// A round joystick: dragging the knob gives a vector inside the unit circle, x to the right and y upwards, and
/// letting go returns it to the centre. GUI thread only.
class JoystickWidget : public QWidget {
    Q_OBJECT

public:
    explicit JoystickWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {120, 120}; }
    QSize minimumSizeHint() const override { return {80, 80}; }
    QPointF knob() const { return m_knob; }

signals:
    void joystickMoved(float panSpeed, float tiltSpeed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int radius() const;
    void updateFromPosition(QPoint position);

    QPointF m_knob;
    bool m_dragging = false;
};

} // namespace sorvane
