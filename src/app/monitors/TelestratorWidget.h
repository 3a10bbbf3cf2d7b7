#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <optional>
#include <vector>

namespace sorvane {

/// A clear layer over the program monitor on which the operator draws. The drawing is never part of the program
/// picture. GUI thread only.
class TelestratorWidget : public QWidget {
    Q_OBJECT

public:
    enum class Tool { Pen = 0, Marker = 1, Arrow = 2, Rect = 3, Ellipse = 4, Eraser = 5 };

    struct Stroke {
        Tool tool = Tool::Pen;
        QColor color;
        int width = 1;
        QList<QPoint> points; ///< The whole way for a freehand tool; the first and the last point for a shape.
    };

    explicit TelestratorWidget(QWidget* parent = nullptr);

    /// While drawing is off the mouse reaches what lies beneath, and the drawing stays.
    void setDrawingEnabled(bool enabled);
    bool isDrawingEnabled() const { return m_drawingEnabled; }

    // These apply to the strokes begun afterwards.
    void setTool(Tool tool) { m_tool = tool; }
    void setPenColor(const QColor& color) { m_penColor = color; }
    void setPenWidth(int width);
    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }

    void clear();

    static void paintStroke(QPainter& painter, const Stroke& stroke);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void extendStroke(QPoint point);
    void drawIntoImage(const Stroke& stroke);

    std::vector<Stroke> m_strokes;
    std::optional<Stroke> m_currentStroke;
    bool m_drawingEnabled = false;
    Tool m_tool = Tool::Pen;
    QColor m_penColor = Qt::red;
    int m_penWidth = 3;
    QImage m_image; ///< Everything but a shape that is still being dragged.
};

} // namespace sorvane
