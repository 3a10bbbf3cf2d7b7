// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include <QPointF>
#include <QWidget>

namespace sorvane {

/// One colour-balance control: a point dragged on a hue disc, turned into red, green and blue offsets, with a
/// luminance bar beside it. GUI thread only.
class ColorWheelWidget : public QWidget {
    Q_OBJECT

public:
    explicit ColorWheelWidget(const QString& caption, QWidget* parent = nullptr);

    /// Places the point and the luminance from offsets, without emitting.
    void setColor(float r, float g, float b);

    /// Back to the centre, then emits (0, 0, 0).
    void reset();

    QPointF point() const { return m_point; }
    float luminance() const { return m_luminance; }

    /// Where the disc lies in a widget of @p size: its centre and radius.
    static QPointF discCentre(QSize size);
    static float discRadius(QSize size);

signals:
    void colorChanged(float r, float g, float b);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF marker() const;

    QString m_caption;
    QPointF m_point;
    float m_luminance = 0.0f;
    bool m_dragging = false;
};

} // namespace sorvane
