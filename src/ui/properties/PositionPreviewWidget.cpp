#include "ui/properties/PositionPreviewWidget.h"

#include "engine/LayerGeometry.h"
#include "engine/SourceRegistry.h"
#include "widgets/WheelGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace sorvane {
namespace {

constexpr std::chrono::milliseconds kRefreshInterval{33};
constexpr float kWideRatio = 16.0f / 9.0f;
constexpr float kZoomStep = 1.1f;
constexpr float kSmallestScale = 0.01f;
constexpr float kLargestScale = 4.0f;
constexpr float kDegreesPerPixel = 0.5f;

} // namespace

PositionPreviewWidget::PositionPreviewWidget(SourceRegistry* sources, SourceId inputId, std::shared_ptr<Layer> layer,
                                             QWidget* parent)
    : QWidget(parent), m_sources(sources), m_inputId(inputId), m_layer(std::move(layer))
{
    setMinimumSize(640, 360);
    setStyleSheet("background: #1a1a1a;");
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Its zoom changes the input on air: the wheel is the preview's once it was clicked.
    guardWheel(*this);
    m_refreshTimer.setInterval(kRefreshInterval);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PositionPreviewWidget::refresh);
}

PositionPreviewWidget::~PositionPreviewWidget() = default;

QRect PositionPreviewWidget::canvasRect(QSize widget)
{
    if (widget.height() > 0 && float(widget.width()) / float(widget.height()) > kWideRatio) {
        const int width = int(float(widget.height()) * kWideRatio);
        return {(widget.width() - width) / 2, 0, width, widget.height()};
    }
    const int height = int(float(widget.width()) / kWideRatio);
    return {0, (widget.height() - height) / 2, widget.width(), height};
}

void PositionPreviewWidget::paintLayer(QPainter& painter, const QImage& picture, const LayerTransform& transform,
                                       const QRect& canvas)
{
    const LayerGeometry geometry(transform, canvas.size());
    // Picture pixels, top row first, to fractions from the bottom left; the geometry takes them onto the canvas,
    // which is then turned upright and put in place.
    const QTransform toFractions(1.0 / picture.width(), 0, 0, -1.0 / picture.height(), 0, 1);
    const QTransform upright(1, 0, 0, -1, canvas.left(), canvas.top() + canvas.height());
    const QRectF kept = croppedArea(transform);
    const QRectF area(kept.left() * picture.width(), kept.top() * picture.height(), kept.width() * picture.width(),
                      kept.height() * picture.height());

    painter.save();
    painter.setClipRect(canvas);
    painter.setTransform(toFractions * geometry.toCanvas() * upright);
    painter.drawImage(area, picture, area);
    painter.restore();
}

void PositionPreviewWidget::refresh()
{
    const auto source = m_sources ? m_sources->source(m_inputId) : nullptr;
    const FramePtr frame = source ? source->acquireFrame() : nullptr;
    if (frame && frame->hasPicture() && !m_copied.matches(*frame)) {
        if (m_frameImage.size() != QSize(frame->width, frame->height))
            m_frameImage = QImage(frame->width, frame->height, QImage::Format_RGBA8888);
        const size_t rowBytes = size_t(frame->width) * 4;
        for (int i = 0; i < frame->height; ++i)
            std::memcpy(m_frameImage.scanLine(i), frame->row(frame->height - 1 - i), rowBytes);
        m_copied = PictureIdentity(*frame);
    }
    update();
}

void PositionPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor(20, 20, 20));
    if (m_frameImage.isNull() || !m_layer) {
        painter.setPen(QColor(150, 150, 150));
        painter.drawText(rect(), Qt::AlignCenter, "Aperçu en attente du premier frame...");
        return;
    }
    const QRect canvas = canvasRect(size());
    m_canvasSize = canvas.size();
    painter.fillRect(canvas, Qt::black);
    paintLayer(painter, m_frameImage, m_layer->transform, canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(100, 100, 100));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(canvas.topLeft(), canvas.size() - QSize(1, 1)));
}

void PositionPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_layer || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    setFocus();
    m_pressPos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_startPos = {m_layer->transform.x, m_layer->transform.y};
        setCursor(Qt::ClosedHandCursor);
    } else {
        m_rotating = true;
        m_startRotation = m_layer->transform.rotation;
        setCursor(Qt::SizeAllCursor);
    }
    event->accept();
}

void PositionPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!m_layer || (!m_dragging && !m_rotating)) {
        setCursor(Qt::OpenHandCursor);
        return;
    }
    LayerTransform& transform = m_layer->transform;
    if (m_dragging) {
        if (m_canvasSize.width() <= 0 || m_canvasSize.height() <= 0)
            return;
        const QPoint moved = at - m_pressPos;
        transform.x = float(m_startPos.x() + 2.0 * moved.x() / m_canvasSize.width());
        transform.y = float(m_startPos.y() - 2.0 * moved.y() / m_canvasSize.height());
    } else {
        float turned = float(at.x() - m_pressPos.x()) * kDegreesPerPixel + m_startRotation;
        if (turned > 360.0f)
            turned -= 720.0f;
        else if (turned < -360.0f)
            turned += 720.0f;
        transform.rotation = turned;
    }
    changed();
    event->accept();
}

void PositionPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    else if (event->button() == Qt::RightButton)
        m_rotating = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void PositionPreviewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_layer)
        return;
    if (event->button() == Qt::LeftButton) {
        m_layer->transform.x = 0.0f;
        m_layer->transform.y = 0.0f;
    } else if (event->button() == Qt::RightButton) {
        m_layer->transform.rotation = 0.0f;
    } else {
        return;
    }
    changed();
    event->accept();
}

void PositionPreviewWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_layer)
        return;
    const float factor = std::pow(kZoomStep, float(event->angleDelta().y()) / 120.0f);
    for (float* scale : {&m_layer->transform.scaleX, &m_layer->transform.scaleY})
        *scale = std::clamp(*scale * factor, kSmallestScale, kLargestScale);
    changed();
    event->accept();
}

void PositionPreviewWidget::enterEvent(QEnterEvent*)
{
    setCursor(Qt::OpenHandCursor);
}

void PositionPreviewWidget::leaveEvent(QEvent*)
{
    unsetCursor();
}

// A preview on a page that is not shown does no work.
void PositionPreviewWidget::showEvent(QShowEvent*)
{
    refresh();
    m_refreshTimer.start();
}

void PositionPreviewWidget::hideEvent(QHideEvent*)
{
    m_refreshTimer.stop();
}

void PositionPreviewWidget::changed()
{
    emit transformChangedByMouse();
    update();
}

} // namespace sorvane
