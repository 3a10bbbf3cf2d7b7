#pragma once

#include "sources/AVFrameBundle.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace sorvane {

class VirtualSetSource;

/// One picture of a virtual set, letterboxed to 16:9: a zoom preset as the set renders it, or the set's live output
/// on which the visible layers can be dragged and resized, the camera panned and zoomed. GUI thread only; the source
/// must outlive the widget.
class VirtualSetPreviewWidget : public QWidget {
    Q_OBJECT

public:
    enum Mode { Live = 0, Preset = 1 };

    /// What a press on a layer's outline grabs.
    enum Hit { Outside = 0, Inside = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };

    VirtualSetPreviewWidget(VirtualSetSource* source, int mode, QWidget* parent = nullptr);

    void setPresetIndex(int number);
    int presetIndex() const { return m_presetIndex; }
    /// 0 or less: no refresh of its own.
    void setTickInterval(int milliseconds);
    void setShowBadge(bool show);
    void setEditable(bool editable);
    void setSource(VirtualSetSource* source);

    QSize sizeHint() const override { return {640, 360}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

    /// The 16:9 band of a widget of @p size in which the picture is drawn.
    static QRectF viewRect(QSizeF size);
    static Hit hitTest(const QRectF& rect, QPointF point);
    /// Each visible layer's placement inside @p view, in layer order.
    std::vector<std::pair<int, QRectF>> layerRects(const QRectF& view) const;

    const QImage& picture() const { return m_picture; }

signals:
    void layerDoubleClicked(int layerIndex);

public slots:
    void onTick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Pan };

    void refreshImage();
    void updateHoverCursor(QPointF point);
    void drag(QPointF point, Qt::KeyboardModifiers modifiers);
    /// The topmost layer under @p point, with what it grabs.
    std::pair<int, Hit> layerAt(QPointF point) const;
    void paintBadges(QPainter& painter, const QRectF& view);
    void paintLayerOutlines(QPainter& painter, const QRectF& view);

    VirtualSetSource* m_source;
    Mode m_mode;
    QImage m_picture;
    FramePtr m_heldFrame;
    QTimer m_timer;
    int m_tickInterval = 33;
    int m_presetIndex = 1;
    bool m_editable = true;
    bool m_showBadge = true;
    Drag m_drag = Drag::None;
    int m_activeLayer = -1;
    Hit m_hit = Outside;
    QPointF m_pressPosition;
    float m_layerAtPress[4] = {0, 0, 1, 1}; ///< x, y, zoomX, zoomY.
    QPointF m_panAtPress;
};

} // namespace sorvane
