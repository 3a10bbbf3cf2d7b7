/*
 * Displays the designer scene and manages its zoom and the safe-area guides painted over it.
 * m_zoom mirrors the scale of the view's transform: zoomBy() derives a relative factor from it,
 * while fit() sets the transform first and reads the value back. m_zoomSetByHand decides whether a
 * resize refits the canvas; zoomBy() sets it and zoomToFit() clears it. The first show event
 * schedules the first fit.
 */
#include "designer/editor/DesignerCanvas.h"

#include "designer/editor/DesignerScene.h"
#include "widgets/Theme.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace sorvane::designer {
namespace {

// The inset is a fraction taken off each side. On a 1920 by 1080 canvas, 0.05 removes 96 at left
// and right and 54 at top and bottom, leaving 1728 by 972.
void drawSafeArea(QPainter& painter, const QRectF& canvas, double inset, const QColor& color)
{
    painter.setPen(QPen(color, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(canvas.adjusted(canvas.width() * inset, canvas.height() * inset, -canvas.width() * inset,
                                     -canvas.height() * inset));
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerState* state, QWidget* parent)
    : QGraphicsView(parent), m_state(state), m_scene(new DesignerScene(state, this))
{
    setScene(m_scene);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setDragMode(RubberBandDrag);
    setTransformationAnchor(AnchorUnderMouse);
    setResizeAnchor(AnchorViewCenter);
    setBackgroundBrush(QColor(0x18, 0x18, 0x1e));
    setViewportUpdateMode(BoundingRectViewportUpdate);
    setStyleSheet(theme::styleSheet("designer-canvas"));
}

void DesignerCanvas::zoomBy(int percent)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    const double target = percent / 100.0;
    // scale() multiplies the current transform, so the old zoom is divided out: from 0.5 to 1.5
    // the factor is 3. m_zoom must still hold the old value here.
    scale(target / m_zoom, target / m_zoom);
    m_zoomSetByHand = true;
    m_zoom = target;
    emit zoomChanged(percent);
}

void DesignerCanvas::zoomToFit()
{
    m_zoomSetByHand = false;
    fit();
}

void DesignerCanvas::fit()
{
    if (!m_scene)
        return;
    // fitInView() replaces the transform and knows nothing of kMinZoom and kMaxZoom, so a fitted
    // zoom may lie outside them.
    fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    m_zoom = (transform().m11() + transform().m22()) / 2;
    emit zoomChanged(int(m_zoom * 100));
}

void DesignerCanvas::toggleSafeAreas(bool visible)
{
    if (std::exchange(m_safeAreasShown, visible) != visible)
        viewport()->update();
}

void DesignerCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    zoomBy(int(m_zoom * 100) + (event->angleDelta().y() > 0 ? 10 : -10));
    event->accept();
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_middleButtonHeld = true;
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && m_middleButtonHeld) {
        m_middleButtonHeld = false;
        viewport()->unsetCursor();
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void DesignerCanvas::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (!m_zoomSetByHand && m_firstFitDone)
        fit();
}

void DesignerCanvas::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    if (std::exchange(m_firstFitDone, true))
        return;
    // The fit waits for the event loop so that pending layout work can settle the viewport size
    // first. A zoom picked in the meantime is kept.
    QTimer::singleShot(0, this, [this] {
        if (!m_zoomSetByHand)
            fit();
    });
}

void DesignerCanvas::drawForeground(QPainter* painter, const QRectF& rect)
{
    // The base call paints the scene's foreground, so the guides lie over the selection frames.
    QGraphicsView::drawForeground(painter, rect);
    if (!m_safeAreasShown || !m_scene)
        return;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    const QRectF canvas = m_scene->sceneRect();
    drawSafeArea(*painter, canvas, 0.05, QColor(255, 200, 0, 100));
    drawSafeArea(*painter, canvas, 0.10, QColor(80, 200, 255, 120));
    painter->restore();
}

} // namespace sorvane::designer
