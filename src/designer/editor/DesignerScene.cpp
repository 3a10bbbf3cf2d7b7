/*
 * Mirrors the visible objects of the current template as graphics items and feeds the user's
 * selection and moves back into the state. Signals from the state lead to a full rebuild(), a
 * single syncItem() or a refresh in place. Mouse events go to the selection controller first, and
 * a press becomes a body drag only if the controller declines it. The flags
 * m_applyingStateSelection and m_rebuilding keep selection changes made by the scene itself from
 * echoing back to the state. A preview runs on a timer whose ticks write into m_renderState, which
 * the items share by pointer.
 */
#include "designer/editor/DesignerScene.h"

#include "core/Logger.h"
#include "designer/editor/GraphicsDesignerItem.h"
#include "designer/model/CommandFactory.h"
#include "designer/model/DesignerState.h"
#include "designer/runtime/AnimationEngine.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

namespace sorvane::designer {
namespace {

// Each object's item carries the object's id under this key. The background has -1, and an item
// without an id reads as 0, so drawForeground() frames positive ids only.
constexpr int kIdKey = 0;
constexpr int kBackgroundId = -1;
const QColor kFrameColor{0x5c, 0xb8, 0xff};

QBrush checkerboard()
{
    QPixmap tile(32, 32);
    tile.fill(QColor(0xc8, 0xc8, 0xc8));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 16, 16, Qt::white);
    painter.fillRect(16, 16, 16, 16, Qt::white);
    return QBrush(tile);
}

// A cosmetic pen has its width in screen pixels, so frames do not grow thicker as the view zooms
// in.
QPen cosmeticPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCosmetic(true);
    return pen;
}

int objectIdOf(const QGraphicsItem* item)
{
    return item->data(kIdKey).toInt();
}

} // namespace

DesignerScene::DesignerScene(DesignerState* state, QObject* parent)
    : QGraphicsScene(parent), m_state(state), m_controller(std::make_unique<SelectionController>(this, state))
{
    m_previewTimer.setInterval(kPreviewIntervalMs);
    m_previewTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_previewTimer, &QTimer::timeout, this, &DesignerScene::onPreviewTick);
    if (m_state) {
        // The preview engine reads the template that is about to go.
        connect(m_state, &DesignerState::templateReplaced, this, &DesignerScene::stopPreview);
        // Slots run in the order in which they were connected: the preview ends, the cache is
        // emptied, and only then does rebuild() make new items that use it.
        connect(m_state, &DesignerState::templateReplaced, this, [this] { m_cache.clear(); });
        connect(m_state, &DesignerState::templateReplaced, this, &DesignerScene::rebuild);
        connect(m_state, &DesignerState::layerTreeChanged, this, &DesignerScene::rebuild);
        connect(m_state, &DesignerState::objectMutated, this, &DesignerScene::onObjectMutated);
        connect(m_state, &DesignerState::selectionChanged, this, &DesignerScene::onStateSelectionChanged);
    }
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::onSceneSelectionChanged);
    rebuild();
}

DesignerScene::~DesignerScene()
{
    // The items hold pointers to m_renderState and m_cache, so they are deleted here, while those
    // members still exist, and not by the base destructor, which runs later. The flag silences the
    // selection slots, since deleting selected items can emit selectionChanged.
    m_destroying = true;
    m_previewTimer.stop();
    clear();
    m_objectItems.clear();
}

void DesignerScene::rebuild()
{
    Logger::get()->debug("DesignerScene::rebuild() begin");
    // Clearing the scene drops its selection. Without this flag onSceneSelectionChanged() would
    // write kNoSelection to the state, and nothing would be left to re-apply below. A body drag in
    // progress is abandoned, because its items are deleted.
    m_rebuilding = true;
    m_dragging = false;
    m_dragStarts.clear();
    clear();
    m_objectItems.clear();
    if (!m_state) {
        m_rebuilding = false;
        Logger::get()->debug("DesignerScene::rebuild() early exit (no state)");
        return;
    }
    const DesignerTemplate& document = *m_state->currentTemplate();
    m_cache.forgetObjectsNotIn(document);
    setSceneRect(0, 0, document.meta.canvasWidth, document.meta.canvasHeight);
    addBackground(document);

    const std::vector<DesignerObject*> objects = document.visibleObjects();
    Logger::get()->debug("DesignerScene::rebuild() canvas={}x{} objects={}", document.meta.canvasWidth,
                         document.meta.canvasHeight, objects.size());
    for (const DesignerObject* object : objects)
        syncItem(object);
    m_rebuilding = false;

    // The new items start unselected, so the state's one selected object is marked again; other
    // members of a multiple selection are lost. The guard keeps this from being reported to the
    // state as the user's choice. The item can be missing, for instance when the object's layer is
    // hidden.
    if (const int selected = m_state->selectedObjectId(); selected >= 0) {
        m_applyingStateSelection = true;
        if (GraphicsDesignerItem* item = m_objectItems.value(selected)) {
            item->setSelected(true);
            Logger::get()->debug("DesignerScene::rebuild() re-applied selection id={}", selected);
        } else {
            Logger::get()->warn("DesignerScene::rebuild() selection id={} not found in m_objectItems", selected);
        }
        m_applyingStateSelection = false;
    }
    repaintForeground();
    Logger::get()->info("DesignerScene::rebuild() done (selId={})", m_state->selectedObjectId());
}

void DesignerScene::addBackground(const DesignerTemplate& document)
{
    auto* background = new QGraphicsRectItem(sceneRect());
    background->setZValue(-1000);
    // This keeps the background out of selectedItems(), whose first id is written to the state.
    background->setFlag(QGraphicsItem::ItemIsSelectable, false);
    background->setFlag(QGraphicsItem::ItemIsMovable, false);
    background->setData(kIdKey, kBackgroundId);
    background->setPen(QPen(QColor(0x3c, 0x3c, 0x46), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    background->setBrush(document.meta.transparent ? checkerboard() : QBrush(Qt::black));
    background->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    addItem(background);
}

void DesignerScene::syncItem(const DesignerObject* object)
{
    if (!object || !m_state)
        return;
    auto* item = new GraphicsDesignerItem(object);
    // The item shares the scene's render state and cache by pointer, and gets both before its
    // first syncFromObject().
    item->setRenderState(&m_renderState);
    item->setCache(&m_cache);
    item->setFlag(QGraphicsItem::ItemIsSelectable, !object->locked);
    item->setFlag(QGraphicsItem::ItemIsMovable, !object->locked);
    item->setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    item->setData(kIdKey, object->id);
    // Outside a preview each item keeps its picture at screen resolution, so that moving one repaints little.
    item->setCacheMode(isPreviewing() ? QGraphicsItem::NoCache : QGraphicsItem::DeviceCoordinateCache);
    item->syncFromObject();
    // Deleting a graphics item also takes it out of its scene, so an object has one item at most,
    // even when it is synced twice.
    if (GraphicsDesignerItem* previous = m_objectItems.value(object->id))
        delete previous;
    m_objectItems.insert(object->id, item);
    addItem(item);
}

void DesignerScene::onObjectMutated(int objectId)
{
    if (!m_state)
        return;
    const DesignerTemplate& document = *m_state->currentTemplate();
    // An object that has an item is refreshed in place. One without an item gets one now if it is
    // visible.
    if (GraphicsDesignerItem* item = m_objectItems.value(objectId)) {
        if (document.findObject(objectId))
            item->syncFromObject();
    } else if (const DesignerObject* object = document.findObject(objectId)) {
        // Objects of hidden layers stay off the canvas, whatever is edited about them.
        const std::vector<DesignerObject*> shown = document.visibleObjects();
        if (std::find(shown.begin(), shown.end(), object) != shown.end())
            syncItem(object);
    }
    repaintForeground();
}

std::optional<QRectF> DesignerScene::selectionFrame(int objectId) const
{
    const GraphicsDesignerItem* item = m_objectItems.value(objectId);
    if (!item || !item->isVisible())
        return std::nullopt;
    return item->sceneBoundingRect();
}

void DesignerScene::beginLiveResize(int objectId)
{
    const DesignerObject* object = m_state ? m_state->currentTemplate()->findObject(objectId) : nullptr;
    if (GraphicsDesignerItem* item = m_objectItems.value(objectId); item && object)
        item->setResizeStart(object->clone());
}

void DesignerScene::endLiveResize(int objectId)
{
    if (GraphicsDesignerItem* item = m_objectItems.value(objectId))
        item->setResizeStart(nullptr);
}

void DesignerScene::onSceneSelectionChanged()
{
    if (m_destroying || m_applyingStateSelection || m_rebuilding || !m_state)
        return;
    const QList<QGraphicsItem*> selected = selectedItems();
    if (!selected.isEmpty()) {
        // The state knows a single selected object, so a rubber band over several items reports
        // the first in the list, whose order Qt leaves open. The rest stay selected in the scene
        // only.
        const int objectId = objectIdOf(selected.constFirst());
        Logger::get()->debug("DesignerScene: QGS.selectionChanged objectId={}", objectId);
        m_state->setSelectedObject(objectId);
    } else {
        Logger::get()->debug("DesignerScene: QGS.selectionChanged empty");
        m_state->setSelectedObject(kNoSelection);
    }
    repaintForeground();
}

void DesignerScene::onStateSelectionChanged(int objectId)
{
    if (m_destroying)
        return;
    Logger::get()->debug("DesignerScene: state.selectionChanged({}) rebuilding={}", objectId, m_rebuilding);
    if (m_rebuilding)
        return;
    // clearSelection() emits selectionChanged, which would otherwise set the state to kNoSelection
    // while its new selection is being applied.
    m_applyingStateSelection = true;
    // A selection of several items made on the canvas keeps its other members.
    const bool alreadySelected =
        objectId >= 0 && m_objectItems.value(objectId) && m_objectItems.value(objectId)->isSelected();
    if (!alreadySelected) {
        clearSelection();
        if (GraphicsDesignerItem* item = objectId >= 0 ? m_objectItems.value(objectId) : nullptr)
            item->setSelected(true);
    }
    m_applyingStateSelection = false;
    repaintForeground();
}

double DesignerScene::pixelSize() const
{
    if (views().isEmpty())
        return 1;
    // At 50 % zoom m11 is 0.5 and a screen pixel covers 2 scene units. A scale of 0.01 or less
    // gives 1, as does a scene without views, so the division stays in range.
    const double scale = views().constFirst()->transform().m11();
    return scale > 0.01 ? 1 / scale : 1;
}

void DesignerScene::drawForeground(QPainter* painter, const QRectF&)
{
    if (!painter || !m_state || m_rebuilding || m_destroying)
        return;
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    const double k = pixelSize();
    painter->save();
    for (const QGraphicsItem* item : selected) {
        if (objectIdOf(item) <= 0)
            continue;
        const QRectF frame = item->sceneBoundingRect();
        if (frame.width() < 1 || frame.height() < 1)
            continue;
        const HandleGeometry handles(frame, k);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(cosmeticPen(kFrameColor, 2));
        painter->drawRect(frame);
        painter->setBrush(Qt::white);
        painter->setPen(cosmeticPen(kFrameColor, 1.5));
        for (SelectionHandle handle : HandleGeometry::kSquares)
            painter->drawRect(handles.square(handle));
        const QPointF knob = handles.centre(SelectionHandle::Rotation);
        // The line comes before the knob, whose fill then covers its end.
        painter->drawLine(handles.centre(SelectionHandle::Top), knob);
        painter->setBrush(kFrameColor);
        painter->setPen(cosmeticPen(Qt::white, 1.5));
        painter->drawEllipse(knob, handles.rotationRadius(), handles.rotationRadius());
    }
    painter->restore();
}

void DesignerScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_controller->handleMousePress(event->scenePos(), event->modifiers())) {
        event->accept();
        return;
    }
    // The base class updates the selection during the press, so the members of the drag can be
    // read only after this call.
    QGraphicsScene::mousePressEvent(event);
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        Logger::get()->debug("DesignerScene::mousePress empty space ({},{})", event->scenePos().x(),
                             event->scenePos().y());
        return;
    }
    m_dragging = true;
    m_dragStarts.clear();
    // In drawing order, so that the undo entry names the lowest one first.
    if (m_state) {
        for (const DesignerObject* object : m_state->currentTemplate()->visibleObjects()) {
            if (const GraphicsDesignerItem* item = m_objectItems.value(object->id); item && item->isSelected())
                m_dragStarts.push_back({object->id, object->transform.rect()});
        }
    }
    Logger::get()->debug("DesignerScene::mousePress objectId={} at ({},{})", objectIdOf(selected.constFirst()),
                         event->scenePos().x(), event->scenePos().y());
}

void DesignerScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_controller->handleMouseMove(event->scenePos(), event->modifiers())) {
        repaintForeground();
        event->accept();
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
    if (m_dragging)
        repaintForeground();
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_controller->handleMouseRelease(event->scenePos(), event->modifiers())) {
        repaintForeground();
        event->accept();
        return;
    }
    QGraphicsScene::mouseReleaseEvent(event);
    repaintForeground();
    if (m_dragging)
        finishBodyDrag();
    m_dragging = false;
    m_dragStarts.clear();
}

void DesignerScene::finishBodyDrag()
{
    if (!m_state)
        return;
    const DesignerTemplate& document = *m_state->currentTemplate();
    QList<NudgeEntry> moves;
    for (const DragStart& start : m_dragStarts) {
        const GraphicsDesignerItem* item = m_objectItems.value(start.objectId);
        if (!item || !document.findObject(start.objectId))
            continue;
        // The item's position is compared with the rectangle noted at the press. An object noted
        // at (100, 50) with size 200 by 80 whose item now stands at (130, 50) yields the rectangle
        // (130, 50, 200, 80). Items that did not move are left out, so a simple click records
        // nothing.
        const QRectF after(item->pos(), start.rect.size());
        if (after.topLeft() != start.rect.topLeft())
            moves.push_back({start.objectId, start.rect, after});
    }
    if (moves.isEmpty())
        return;

    const CommandFactory factory(m_state);
    // Redo and undo share this closure maker; the member pointer chooses which rectangle of each
    // entry is applied. The factory and the moves are captured by value because the command
    // outlives this call.
    const auto applying = [factory, moves](QRectF NudgeEntry::*rect) {
        return [factory, moves, rect] {
            for (const NudgeEntry& move : moves)
                factory.applyRect(move.objectId, move.*rect);
        };
    };
    const DesignerObject* first = document.findObject(moves.constFirst().objectId);
    UndoCommand command{"Move " + first->name, applying(&NudgeEntry::after), applying(&NudgeEntry::before)};
    command.redo();
    m_state->pushCommand(std::move(command));
    for (const NudgeEntry& move : moves)
        emit objectTransformFinished(move.objectId);
}

void DesignerScene::setItemsCacheMode(QGraphicsItem::CacheMode mode)
{
    for (GraphicsDesignerItem* item : std::as_const(m_objectItems)) {
        item->setCacheMode(mode);
        item->syncFromObject();
    }
}

void DesignerScene::startPreview(StoryboardKind kind)
{
    if (!m_state) {
        Logger::get()->warn("DesignerScene::startPreview: no template");
        return;
    }
    if (isPreviewing() || m_previewEngine)
        stopPreview();
    Logger::get()->info("DesignerScene::startPreview kind={}", int(kind));
    m_previewKind = kind;
    // The items point to this very object, so it is emptied in place. Values left from an earlier
    // preview would otherwise show in the new one.
    m_renderState.clear();
    m_previewEngine = std::make_unique<AnimationEngine>(m_state->currentTemplate());
    m_previewEngine->fireStoryboard(kind);
    // Items may change at every tick, so a cached picture would be redrawn as often and save
    // little.
    setItemsCacheMode(QGraphicsItem::NoCache);
    m_previewTimer.start();
    emit previewStarted(int(kind));
}

void DesignerScene::onPreviewTick()
{
    if (!m_previewEngine) {
        m_previewTimer.stop();
        return;
    }
    // The order counts: the engine writes the values of this tick, the tickers advance, and only
    // then do the items read the shared result.
    m_previewEngine->tick(steadyNow(), m_renderState);
    if (m_state)
        advanceTickers(*m_state->currentTemplate(), m_renderState);
    for (GraphicsDesignerItem* item : std::as_const(m_objectItems))
        item->syncFromObject();
    repaintForeground();
    // A Continuous storyboard goes on until stopPreview() is called, even while the engine reports
    // nothing active.
    if (m_previewEngine->isActive() || m_previewKind == StoryboardKind::Continuous)
        return;
    Logger::get()->debug("Preview finished naturally");
    stopPreview();
}

void DesignerScene::stopPreview()
{
    // A replaced template calls this whether or not a preview runs; the early return then avoids a
    // previewStopped without a matching start.
    if (!m_previewTimer.isActive() && !m_previewEngine)
        return;
    Logger::get()->info("DesignerScene::stopPreview");
    m_previewTimer.stop();
    m_previewEngine.reset();
    // Cleared before the items are synced below, so that they go back to what the document says.
    // With the timer stopped, isPreviewing() is already false, and items made from now on are
    // cached again.
    m_renderState.clear();
    setItemsCacheMode(QGraphicsItem::DeviceCoordinateCache);
    repaintForeground();
    emit previewStopped();
}

} // namespace sorvane::designer
