#pragma once

#include <QGraphicsView>

namespace sorvane::designer {

class DesignerScene;
class DesignerState;

/// The zoomable view of the designer canvas, with the safe-area guides. It fits the canvas into itself until the
/// operator picks a zoom. GUI thread only.
class DesignerCanvas : public QGraphicsView {
    Q_OBJECT

public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    explicit DesignerCanvas(DesignerState* state, QWidget* parent = nullptr);

    DesignerScene* designerScene() const { return m_scene; }

    /// 1.0 is 100 %.
    double zoom() const { return m_zoom; }
    bool safeAreasShown() const { return m_safeAreasShown; }

    /// @p percent is the zoom to reach, limited to 10..400.
    void zoomBy(int percent);
    void zoomToFit();
    void toggleSafeAreas(bool visible);

signals:
    void zoomChanged(int percent);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void fit();

    DesignerState* m_state;
    DesignerScene* m_scene;
    double m_zoom = 1.0;
    bool m_safeAreasShown = true;
    bool m_middleButtonHeld = false;
    bool m_zoomSetByHand = false;
    bool m_firstFitDone = false;
};

} // namespace sorvane::designer
