#pragma once

#include "engine/Layer.h"
#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace sorvane {

class SourceRegistry;

/// The input's newest picture on a 16:9 canvas, placed, cropped and turned as the compositor places the layer, and
/// moved, turned and zoomed with the mouse. It writes the layer itself and then says so. GUI thread only.
class PositionPreviewWidget : public QWidget {
    Q_OBJECT

public:
    /// A null @p layer shows the waiting text and ignores the mouse.
    PositionPreviewWidget(SourceRegistry* sources, SourceId inputId, std::shared_ptr<Layer> layer,
                          QWidget* parent = nullptr);
    ~PositionPreviewWidget() override;

    QSize sizeHint() const override { return {640, 360}; }

    /// The largest 16:9 rectangle centred in @p widget.
    static QRect canvasRect(QSize widget);

    /// Draws @p picture, top row first, as @p transform places it on @p canvas.
    static void paintLayer(QPainter& painter, const QImage& picture, const LayerTransform& transform,
                           const QRect& canvas);

    const QImage& frameImage() const { return m_frameImage; }

public slots:
    void refresh();

signals:
    void transformChangedByMouse();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void changed();

    SourceRegistry* m_sources;
    SourceId m_inputId;
    std::shared_ptr<Layer> m_layer; ///< Kept alive, so that a layer taken out of its scene meanwhile is harmless.
    QTimer m_refreshTimer;
    QImage m_frameImage;
    PictureIdentity m_copied; ///< What m_frameImage shows.
    QSize m_canvasSize;
    bool m_dragging = false;
    bool m_rotating = false;
    QPoint m_pressPos;
    QPointF m_startPos;
    float m_startRotation = 0.0f;
};

} // namespace sorvane
