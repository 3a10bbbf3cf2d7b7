/*
 * Shows a virtual set in a 16:9 area centred in the widget, either the source's current frame or a
 * rendering of one preset. A timer that runs only while the widget is visible fetches a new
 * picture and asks for a repaint. In live mode the mouse also edits: a press picks a layer or the
 * camera and records its state, each move works out a new value from that record and writes it to
 * the source, and the release ends the drag. Hit tests, double clicks and outlines all take their
 * rectangles from layerRects, so what is drawn is what can be grabbed.
 */
#include "virtualsets/panels/VirtualSetPreviewWidget.h"

#include "sources/FrameImage.h"
#include "virtualsets/VirtualSetGeometry.h"
#include "virtualsets/VirtualSetSource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

constexpr double kAspect = 16.0 / 9.0;
// In widget pixels, whatever the size of the layer.
constexpr double kCornerReach = 10;
constexpr float kZoomPerNotch = 0.05f;
constexpr QColor kBackground{18, 18, 18};
constexpr QColor kLiveBadge{0, 200, 60};
constexpr QColor kPresetBadge{255, 140, 0};

// The open hand stands for panning, which is what a press outside the layers starts.
Qt::CursorShape cursorForHit(VirtualSetPreviewWidget::Hit hit)
{
    switch (hit) {
    case VirtualSetPreviewWidget::Outside:
        return Qt::OpenHandCursor;
    case VirtualSetPreviewWidget::Inside:
        return Qt::SizeAllCursor;
    case VirtualSetPreviewWidget::TopLeft:
    case VirtualSetPreviewWidget::BottomRight:
        return Qt::SizeFDiagCursor;
    case VirtualSetPreviewWidget::TopRight:
    case VirtualSetPreviewWidget::BottomLeft:
        return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

void paintBadge(QPainter& painter, QPointF at, const QString& text, const QColor& colour)
{
    const QFontMetrics metrics(painter.font());
    // Eight pixels of padding on each side of the text make up the 16; the text is drawn from the
    // same offset.
    const QRectF box(at, QSizeF(metrics.horizontalAdvance(text) + 16, metrics.height() + 3));
    painter.fillRect(box, colour);
    painter.setPen(Qt::white);
    painter.drawText(box.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

// Any mode other than Preset is taken as Live.
VirtualSetPreviewWidget::VirtualSetPreviewWidget(VirtualSetSource* source, int mode, QWidget* parent)
    : QWidget(parent), m_source(source), m_mode(mode == Preset ? Preset : Live)
{
    // Qt no longer clears the widget before painting, so paintEvent must cover all of it, which
    // its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Brings move events with no button held, which the hover cursor depends on.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(m_tickInterval);
    connect(&m_timer, &QTimer::timeout, this, &VirtualSetPreviewWidget::onTick);
    refreshImage();
}

// Presets are numbered from one here, so 0 becomes 1. In live mode the number is only stored.
void VirtualSetPreviewWidget::setPresetIndex(int number)
{
    m_presetIndex = std::clamp(number, 1, VirtualSetConfig::kPresetCount);
    if (m_mode == Preset) {
        refreshImage();
        update();
    }
}

// Zero or less stops the refresh. On a hidden widget the interval is only stored, and showEvent
// starts the timer.
void VirtualSetPreviewWidget::setTickInterval(int milliseconds)
{
    m_tickInterval = std::max(milliseconds, 0);
    if (m_tickInterval == 0) {
        m_timer.stop();
        return;
    }
    m_timer.setInterval(m_tickInterval);
    if (isVisible())
        m_timer.start();
}

void VirtualSetPreviewWidget::setShowBadge(bool show)
{
    if (std::exchange(m_showBadge, show) != show)
        update();
}

void VirtualSetPreviewWidget::setEditable(bool editable)
{
    m_editable = editable;
    update();
}

void VirtualSetPreviewWidget::setSource(VirtualSetSource* source)
{
    m_source = source;
    refreshImage();
    update();
}

void VirtualSetPreviewWidget::onTick()
{
    refreshImage();
    update();
}

// Fetches the picture for the current mode. Without a source it is cleared, and paintEvent writes
// "Aucune vidéo" in its place.
void VirtualSetPreviewWidget::refreshImage()
{
    if (!m_source) {
        m_picture = {};
        m_heldFrame.reset();
        return;
    }
    if (m_mode == Preset) {
        m_picture = m_source->renderPreview(m_presetIndex, vset::kFrameSize);
        m_heldFrame.reset();
        return;
    }
    FramePtr frame = m_source->acquireFrame();
    if (!frame || !frame->hasPicture()) {
        m_heldFrame.reset();
        return;
    }
    m_picture = imageFromFrame(*frame);
    m_heldFrame = std::move(frame);
}

// Fits the largest 16:9 rectangle into the size and centres it. A 1000×450 widget is too wide and
// gets 800×450 at x = 100; an 800×600 one is too tall and gets 800×450 at y = 75. An empty size
// gives an empty rectangle.
QRectF VirtualSetPreviewWidget::viewRect(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    if (w / h > kAspect)
        return {(w - kAspect * h) * 0.5, 0, kAspect * h, h};
    return {0, (h - w / kAspect) * 0.5, w, w / kAspect};
}

// Corners are tested before the inside, and their reach extends beyond the rectangle: a point 6
// pixels out both ways is 8.5 from the corner and still grabs it.
VirtualSetPreviewWidget::Hit VirtualSetPreviewWidget::hitTest(const QRectF& rect, QPointF point)
{
    const auto near = [point](QPointF corner) {
        return std::hypot(point.x() - corner.x(), point.y() - corner.y()) < kCornerReach;
    };
    if (near(rect.topLeft()))
        return TopLeft;
    if (near(rect.topRight()))
        return TopRight;
    if (near(rect.bottomLeft()))
        return BottomLeft;
    if (near(rect.bottomRight()))
        return BottomRight;
    return rect.contains(point) ? Inside : Outside;
}

// Pairs each visible layer's rectangle, in widget coordinates, with its index in the
// configuration. Hidden layers are skipped, so a position in this list isn't a layer index.
std::vector<std::pair<int, QRectF>> VirtualSetPreviewWidget::layerRects(const QRectF& view) const
{
    std::vector<std::pair<int, QRectF>> rects;
    if (!m_source)
        return rects;
    const VirtualSetCamera camera = m_source->cameraState();
    const std::vector<VirtualSetLayer>& layers = m_source->config().layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].visible)
            rects.emplace_back(int(i), vset::layerRect(layers[i], camera, view.size()).translated(view.topLeft()));
    }
    return rects;
}

std::pair<int, VirtualSetPreviewWidget::Hit> VirtualSetPreviewWidget::layerAt(QPointF point) const
{
    const auto rects = layerRects(viewRect(size()));
    // Searched from the end, so where layers overlap the later one wins, even by a corner over an
    // earlier one's inside. No match gives -1, which mousePressEvent turns into a pan.
    for (auto entry = rects.rbegin(); entry != rects.rend(); ++entry) {
        if (const Hit hit = hitTest(entry->second, point); hit != Outside)
            return {entry->first, hit};
    }
    return {-1, Outside};
}

void VirtualSetPreviewWidget::updateHoverCursor(QPointF point)
{
    if (m_mode != Live || !m_editable) {
        unsetCursor();
        return;
    }
    setCursor(cursorForHit(layerAt(point).second));
}

void VirtualSetPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (m_mode != Live || !m_editable || !m_source || event->button() != Qt::LeftButton ||
        !viewRect(size()).contains(point)) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto [layer, hit] = layerAt(point);
    m_activeLayer = layer;
    m_hit = hit;
    m_drag = layer < 0 ? Drag::Pan : hit == Inside ? Drag::Move : Drag::Resize;
    m_pressPosition = point;
    if (m_activeLayer >= 0) {
        // The state at the press is kept so that each move starts from it and rounding doesn't
        // build up over a drag. The order x, y, zoomX, zoomY is the one drag reads by index.
        const VirtualSetLayer& pressed = m_source->config().layers[size_t(m_activeLayer)];
        std::copy_n(std::initializer_list<float>{pressed.x, pressed.y, pressed.zoomX, pressed.zoomY}.begin(), 4,
                    m_layerAtPress);
    }
    const VirtualSetCamera camera = m_source->cameraState();
    m_panAtPress = {camera.x, camera.y};
    update();
}

void VirtualSetPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mode != Live) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (m_drag == Drag::None) {
        updateHoverCursor(event->position());
        QWidget::mouseMoveEvent(event);
        return;
    }
    drag(event->position(), event->modifiers());
}

// Applies the whole distance since the press, not the step since the last move.
void VirtualSetPreviewWidget::drag(QPointF point, Qt::KeyboardModifiers modifiers)
{
    const QRectF view = viewRect(size());
    if (!m_source || view.isEmpty())
        return;
    const VirtualSetCamera camera = m_source->cameraState();
    const double dx = (point.x() - m_pressPosition.x()) / view.width();
    const double dy = (point.y() - m_pressPosition.y()) / view.height();
    // Divides by the camera's zoom so that a layer follows the pointer: 80 pixels across an
    // 800-pixel view is 0.1, and at zoom 2 the layer moves by 0.05. A zoom near zero counts as 1,
    // which avoids a division by zero.
    double u = (camera.zoomX > 0.001f ? 1.0 / camera.zoomX : 1.0) * dx;
    double v = (camera.zoomY > 0.001f ? 1.0 / camera.zoomY : 1.0) * dy;
    // Shift keeps the longer direction only; when both are equal the vertical one stays.
    if (modifiers & Qt::ShiftModifier) {
        if (std::abs(point.y() - m_pressPosition.y()) < std::abs(point.x() - m_pressPosition.x()))
            v = 0;
        else
            u = 0;
    }

    if (m_drag == Drag::Move && m_activeLayer >= 0) {
        m_source->setLayerPosition(m_activeLayer, float(m_layerAtPress[0] + u), float(m_layerAtPress[1] + v));
    } else if (m_drag == Drag::Resize && m_activeLayer >= 0) {
        // The signs make an outward drag grow the layer from any corner: the left corners pulled
        // left by 0.05 give 2 × -1 × -0.05 = 0.1.
        const double signX = m_hit == TopLeft || m_hit == BottomLeft ? -1 : 1;
        const double signY = m_hit == TopLeft || m_hit == TopRight ? -1 : 1;
        double growX = 2 * signX * u;
        double growY = 2 * signY * v;
        if (modifiers & Qt::ControlModifier) {
            // Control adds the same amount to both zooms, the larger of the two, with the sign of
            // their sum: 0.1 and -0.04 become 0.1 and 0.1. Zooms of 1 and 0.5 then end at 1.1 and
            // 0.6, so the ratio isn't kept.
            const double uniform = std::max(std::abs(growX), std::abs(growY));
            growX = growY = growX + growY < 0 ? -uniform : uniform;
        }
        // Stops a corner dragged too far inward from bringing the zoom to zero or below.
        const auto atLeastMinimum = [](double zoom) { return zoom > 0.01 ? float(zoom) : 0.01f; };
        m_source->setLayerZoom(m_activeLayer, atLeastMinimum(m_layerAtPress[2] + growX),
                               atLeastMinimum(m_layerAtPress[3] + growY));
    } else if (m_drag == Drag::Pan) {
        m_source->setProperty("cameraPanX", m_panAtPress.x() + dx);
        m_source->setProperty("cameraPanY", m_panAtPress.y() + dy);
    }
    update();
}

void VirtualSetPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_mode != Live || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_hit = Outside;
    // Sends later moves back to the hover cursor; clearing the active layer returns its outline to
    // the plain colour.
    m_drag = Drag::None;
    m_activeLayer = -1;
    updateHoverCursor(event->position());
    update();
}

// Reports the last listed layer under the pointer, editable or not. Only the rectangle itself
// counts here, without the extra reach of the corners.
void VirtualSetPreviewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const QRectF view = viewRect(size());
    if (m_mode != Live || event->button() != Qt::LeftButton || !view.contains(point)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const auto rects = layerRects(view);
    for (auto entry = rects.rbegin(); entry != rects.rend(); ++entry) {
        if (entry->second.contains(point)) {
            emit layerDoubleClicked(entry->first);
            return;
        }
    }
}

void VirtualSetPreviewWidget::wheelEvent(QWheelEvent* event)
{
    if (m_mode != Live || !m_source) {
        QWidget::wheelEvent(event);
        return;
    }
    // Qt reports 120 for one wheel notch, so a notch at zoom 1 gives 1.05, and a finer device's 30
    // gives 1.0125.
    const float steps = float(event->angleDelta().y()) / 120.0f;
    const float zoom = std::clamp(m_source->cameraState().zoom + steps * kZoomPerNotch, 0.01f, 5.0f);
    m_source->setProperty("cameraZoom", double(zoom));
    update();
}

void VirtualSetPreviewWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    unsetCursor();
}

void VirtualSetPreviewWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // An interval of zero keeps the refresh off even when shown.
    if (m_tickInterval > 0)
        m_timer.start(m_tickInterval);
}

void VirtualSetPreviewWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

// Paints from back to front: background, picture, badges, then outlines, which stay visible over
// everything else.
void VirtualSetPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const QRectF view = viewRect(size());
    if (view.width() <= 0 || view.height() <= 0)
        return;
    if (m_picture.isNull()) {
        painter.setPen(QColor(120, 120, 120));
        painter.drawText(view, Qt::AlignCenter, "Aucune vidéo");
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(view, m_picture);
    }
    if (m_showBadge)
        paintBadges(painter, view);
    if (m_mode == Live && m_editable)
        paintLayerOutlines(painter, view);
}

void VirtualSetPreviewWidget::paintBadges(QPainter& painter, const QRectF& view)
{
    const QColor colour = m_mode == Live ? kLiveBadge : kPresetBadge;
    QPen frame(colour, 3);
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the 3-pixel pen, so the frame stays inside the view.
    painter.drawRect(view.adjusted(1.5, 1.5, -1.5, -1.5));

    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    // A font sized in pixels reports -1 as its point size; the minimum of 8 covers that case too.
    font.setPointSizeF(std::max(8.0, font.pointSizeF() + 1));
    painter.setFont(font);
    paintBadge(painter, view.topLeft() + QPointF(6, 6), m_mode == Live ? "PGM" : "PVW", colour);
    if (m_mode != Preset || !m_source)
        return;
    const QString name = m_source->config().zoomPresets[size_t(std::clamp(m_presetIndex - 1, 0, 7))].name;
    // Must match the box height in paintBadge for the lower badge to sit 6 pixels above the bottom
    // edge.
    const double height = QFontMetrics(font).height() + 3;
    paintBadge(painter, QPointF(view.left() + 6, view.bottom() - height - 6),
               QString("%1 - %2").arg(QString::number(m_presetIndex), name), colour);
}

void VirtualSetPreviewWidget::paintLayerOutlines(QPainter& painter, const QRectF& view)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(view);
    for (const auto& [index, layer] : layerRects(view)) {
        const bool active = index == m_activeLayer;
        QPen pen(active ? QColor(255, 255, 255, 220) : QColor(255, 220, 0), active ? 2.2 : 1.2);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(layer);
        for (const QPointF corner : {layer.topLeft(), layer.topRight(), layer.bottomLeft(), layer.bottomRight()}) {
            // A corner outside the view gets no handle, though part of its layer may still be
            // outlined.
            if (!view.contains(corner))
                continue;
            // The handle is centred on the corner, 6 pixels to each side.
            const QRectF handle(corner - QPointF(6, 6), QSizeF(12, 12));
            painter.fillRect(handle, QColor(12, 12, 12));
            painter.drawRect(handle);
        }
    }
}

} // namespace sorvane
