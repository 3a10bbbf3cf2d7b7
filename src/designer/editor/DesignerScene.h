#pragma once

#include "designer/editor/SelectionController.h"
#include "designer/model/Storyboard.h"
#include "designer/runtime/ObjectCache.h"
#include "designer/runtime/RenderState.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QTimer>

#include <memory>
#include <optional>

namespace sorvane::designer {

class AnimationEngine;
class DesignerTemplate;
class DesignerState;
class GraphicsDesignerItem;

/// The canvas contents: one item per visible object of the edited document, the selection frames with their
/// handles, body drags recorded for undo, and the storyboard preview. The document stays the one source of truth.
/// GUI thread only.
class DesignerScene : public QGraphicsScene {
    Q_OBJECT

public:
    static constexpr int kPreviewIntervalMs = 16;

    explicit DesignerScene(DesignerState* state, QObject* parent = nullptr);
    ~DesignerScene() override;

    SelectionController& selectionController() { return *m_controller; }

    void rebuild();
    void syncItem(const DesignerObject* object);

    GraphicsDesignerItem* itemOf(int objectId) const { return m_objectItems.value(objectId); }
    const ObjectCache& objectCache() const { return m_cache; }

    /// The frame drawn around the object when it is selected, in scene units; none when it has no item.
    std::optional<QRectF> selectionFrame(int objectId) const;

    /// A handle drag resizes the object until endLiveResize().
    void beginLiveResize(int objectId);
    void endLiveResize(int objectId);

    void startPreview(StoryboardKind kind);
    void stopPreview();
    bool isPreviewing() const { return m_previewTimer.isActive(); }

public slots:
    void onObjectMutated(int objectId);
    void onPreviewTick();

signals:
    void objectTransformFinished(int objectId);
    void previewStarted(int kind);
    void previewStopped();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    struct DragStart {
        int objectId;
        QRectF rect;
    };

    void addBackground(const DesignerTemplate& document);
    void onSceneSelectionChanged();
    void onStateSelectionChanged(int objectId);
    void finishBodyDrag();
    void repaintForeground() { invalidate(sceneRect(), ForegroundLayer); }
    /// Screen pixels are this many scene units in the first view.
    double pixelSize() const;
    void setItemsCacheMode(QGraphicsItem::CacheMode mode);

    DesignerState* m_state;
    QHash<int, GraphicsDesignerItem*> m_objectItems;
    std::unique_ptr<SelectionController> m_controller;
    bool m_dragging = false;
    std::vector<DragStart> m_dragStarts; ///< Every object selected at the body press, in drawing order.
    bool m_applyingStateSelection = false;
    bool m_rebuilding = false;
    bool m_destroying = false;
    std::unique_ptr<AnimationEngine> m_previewEngine;
    RenderState m_renderState;
    ObjectCache m_cache;
    QTimer m_previewTimer;
    StoryboardKind m_previewKind = StoryboardKind::TransitionIn;
};

} // namespace sorvane::designer
