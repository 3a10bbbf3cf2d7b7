#pragma once

#include <QWidget>

namespace sorvane {

/// The lever with which the operator drives a transition by hand, from 0 on the left to 1. GUI thread only.
class TBarWidget : public QWidget {
    Q_OBJECT

public:
    explicit TBarWidget(QWidget* parent = nullptr);

    float position() const { return m_position; }

    /// Clamps to 0..1 and emits nothing.
    void setPosition(float position);

    /// Ignores the pointer until the next press.
    void endDrag() { m_dragging = false; }

    QSize sizeHint() const override { return {100, 40}; }

signals:
    void positionChanged(float pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int travel() const;
    float positionAt(qreal x) const;

    float m_position = 0.0f;
    bool m_dragging = false;
};

} // namespace sorvane
