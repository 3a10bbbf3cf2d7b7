#pragma once

#include "designer/editor/HandleGeometry.h"

#include <QPointF>
#include <QRectF>

namespace sorvane::designer {

class DesignerScene;
class DesignerState;

/// Resizes and turns the selected object by its handles, and moves it by keyboard nudges; each finished gesture is
/// one undo entry. The scene offers it every mouse event first. GUI thread only.
class SelectionController {
public:
    SelectionController(DesignerScene* scene, DesignerState* state) : m_scene(scene), m_state(state) {}

    /// True when a handle of the selected, unlocked object was hit and its drag began.
    bool handleMousePress(QPointF scenePos, Qt::KeyboardModifiers modifiers);
    /// True while a handle drag runs. Shift keeps the aspect ratio, Alt resizes about the centre.
    bool handleMouseMove(QPointF scenePos, Qt::KeyboardModifiers modifiers);
    /// True when a handle drag has just ended.
    bool handleMouseRelease(QPointF scenePos, Qt::KeyboardModifiers modifiers);

    void nudgeSelection(int dx, int dy);

    void applyRect(int objectId, const QRectF& rect) const;
    void applyRotation(int objectId, double degrees) const;

    QRectF selectedObjectRect() const;
    /// Screen pixels per scene unit of the scene's first view; 1 without one.
    double viewScale() const;

    SelectionHandle mode() const { return m_mode; }

private:
    QRectF resizedRect(QPointF scenePos, Qt::KeyboardModifiers modifiers) const;
    void finishResize();
    void finishRotation();

    DesignerScene* m_scene;
    DesignerState* m_state;
    SelectionHandle m_mode = SelectionHandle::None;
    QPointF m_pressPoint;
    QRectF m_startRect;
    double m_startRotation = 0;
    int m_objectId = -1;
};

} // namespace sorvane::designer
