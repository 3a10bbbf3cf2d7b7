#pragma once

#include <QString>
#include <QWidget>

namespace sorvane {

/// A knob turned by dragging up and down or by the wheel. A double click brings back its first value.
/// GUI thread only.
class RotaryKnob : public QWidget {
    Q_OBJECT

public:
    /// With @p minimum above @p maximum the knob turns the other way.
    RotaryKnob(const QString& label, QWidget* parent, double minimum, double maximum, double value);

    double value() const { return m_value; }
    void setValue(double value);

    QSize sizeHint() const override { return {70, 90}; }
    QSize minimumSizeHint() const override { return {56, 72}; }

signals:
    void valueChanged(double newValue);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double range() const { return m_maximum - m_minimum; }
    double clamped(double value) const;

    QString m_label;
    double m_minimum;
    double m_maximum;
    double m_value;
    double m_defaultValue;
    bool m_dragging = false;
    int m_dragStartY = 0;
    double m_dragStartValue = 0.0;
};

} // namespace sorvane
