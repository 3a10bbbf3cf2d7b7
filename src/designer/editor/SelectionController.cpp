/*
 * Runs a handle drag as a small state machine: a press stores the handle, the pointer and the
 * object's box and angle, moves change the object at once, and the release compares it with the
 * stored start and pushes one command. Each move is worked out from that start, not from the step
 * before, so errors do not add up and Shift or Alt can change halfway. Between drags m_mode is
 * None and m_objectId is -1, and moves and releases are then declined. Nudges apply and record in
 * one call, outside this cycle.
 */
#include "designer/editor/SelectionController.h"

#include "core/Logger.h"
#include "designer/editor/DesignerScene.h"
#include "designer/model/CommandFactory.h"
#include "designer/model/DesignerState.h"

#include <QGraphicsView>

#include <cmath>

namespace sorvane::designer {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

struct Edges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// A corner moves two edges and a side handle one. Rotation and None move none.
Edges movedEdges(SelectionHandle handle)
{
    switch (handle) {
    case SelectionHandle::TopLeft:
        return {.left = true, .top = true};
    case SelectionHandle::Top:
        return {.top = true};
    case SelectionHandle::TopRight:
        return {.top = true, .right = true};
    case SelectionHandle::Right:
        return {.right = true};
    case SelectionHandle::BottomRight:
        return {.right = true, .bottom = true};
    case SelectionHandle::Bottom:
        return {.bottom = true};
    case SelectionHandle::BottomLeft:
        return {.left = true, .bottom = true};
    case SelectionHandle::Left:
        return {.left = true};
    default:
        return {};
    }
}

// QPointF and QSizeF compare with a relative tolerance.
bool samePlace(const QRectF& a, const QRectF& b)
{
    return a.topLeft() == b.topLeft() && a.size() == b.size();
}

} // namespace

bool SelectionController::handleMousePress(QPointF scenePos, Qt::KeyboardModifiers)
{
    if (!m_state || m_state->selectedObjectId() < 0)
        return false;
    const DesignerObject* object = m_state->selectedObject();
    const QRectF rect = selectedObjectRect();
    // A locked object keeps its box, and a hidden one shows no handles to grab.
    if (!object || object->locked || rect.width() <= 0 || rect.height() <= 0 || !m_scene)
        return false;
    const std::optional<QRectF> frame = m_scene->selectionFrame(object->id);
    if (!frame)
        return false;
    // HandleGeometry wants scene units per pixel, the inverse of the view's scale: zoom 2 gives
    // 0.5.
    const SelectionHandle hit = HandleGeometry(*frame, 1 / viewScale()).hit(scenePos);
    if (hit == SelectionHandle::None)
        return false;

    m_mode = hit;
    m_pressPoint = scenePos;
    // The id is kept rather than the pointer, so the release can find out whether the object still
    // exists.
    m_objectId = object->id;
    m_startRect = rect;
    m_startRotation = object->transform.rotation;
    // Matched by endLiveResize() on release. A rotation calls neither.
    if (hit != SelectionHandle::Rotation)
        m_scene->beginLiveResize(m_objectId);
    Logger::get()->debug("SelectionController: handle {} hit on object {}", int(hit), m_objectId);
    return true;
}

bool SelectionController::handleMouseMove(QPointF scenePos, Qt::KeyboardModifiers modifiers)
{
    if (m_mode == SelectionHandle::None || m_objectId < 0)
        return false;
    if (m_mode == SelectionHandle::Rotation) {
        const QPointF c = m_startRect.center();
        // With y growing downwards, atan2 gives -90 for a pointer straight above the centre, where
        // the knob sits. Adding 90 makes that 0, right of the centre 90 and below it 180; the
        // results run from -90 to 270.
        applyRotation(m_objectId, std::atan2(scenePos.y() - c.y(), scenePos.x() - c.x()) * kDegreesPerRadian + 90);
        return true;
    }
    applyRect(m_objectId, resizedRect(scenePos, modifiers));
    return true;
}

QRectF SelectionController::resizedRect(QPointF scenePos, Qt::KeyboardModifiers modifiers) const
{
    const double dx = scenePos.x() - m_pressPoint.x();
    const double dy = scenePos.y() - m_pressPoint.y();
    const QPointF c = m_startRect.center();
    const Edges moved = movedEdges(m_mode);
    double left = m_startRect.left(), top = m_startRect.top();
    double right = m_startRect.right(), bottom = m_startRect.bottom();
    if (moved.left)
        left += dx;
    if (moved.right)
        right += dx;
    if (moved.top)
        top += dy;
    if (moved.bottom)
        bottom += dy;
    // Mirrors the moved edge about the starting centre. For a box from 0 to 100 whose right edge
    // is dragged to 110, the left one becomes 2 * 50 - 110 = -10.
    if (modifiers & Qt::AltModifier) {
        if (moved.left)
            right = 2 * c.x() - left;
        if (moved.right)
            left = 2 * c.x() - right;
        if (moved.top)
            bottom = 2 * c.y() - top;
        if (moved.bottom)
            top = 2 * c.y() - bottom;
    }

    double w = right - left;
    double h = bottom - top;
    const double w0 = m_startRect.width(), h0 = m_startRect.height();
    if ((modifiers & Qt::ShiftModifier) && w0 > 0 && h0 > 0) {
        const double aspect = w0 / h0;
        const int mode = int(m_mode);
        // The longer pointer movement decides which side leads, and the other follows from the
        // starting ratio. A 200 by 100 box dragged by its bottom right corner by 40 and 10 gets
        // width 240 and height 240 / 2 = 120.
        if (std::abs(dx) >= std::abs(dy)) {
            h = w / aspect;
            // Handles 0 to 2 lie on the top edge, so the new height is taken up there and the
            // bottom edge holds. Below, 0, 6 and 7 lie on the left edge and do the same for the
            // right one. Both tests depend on the enum's numbering.
            if (mode <= 2)
                top = bottom - h;
        } else {
            w = aspect * h;
            if (mode == 0 || mode >= 6)
                left = right - w;
        }
    }
    // An edge dragged past its opposite makes the size negative: a width of 100 dragged in by 150
    // is -50, and becomes 1.
    return {left, top, std::max(w, 1.0), std::max(h, 1.0)};
}

bool SelectionController::handleMouseRelease(QPointF, Qt::KeyboardModifiers)
{
    if (m_mode == SelectionHandle::None || m_objectId < 0)
        return false;
    if (m_mode == SelectionHandle::Rotation) {
        finishRotation();
    } else {
        // No null check is needed, since a drag cannot begin without a scene. It has to come
        // before m_objectId is reset below.
        m_scene->endLiveResize(m_objectId);
        finishResize();
    }
    Logger::get()->debug("SelectionController: drag finished handle={} object={}", int(m_mode), m_objectId);
    m_mode = SelectionHandle::None;
    m_objectId = -1;
    return true;
}

void SelectionController::finishRotation()
{
    const DesignerObject* object = m_state ? m_state->currentTemplate()->findObject(m_objectId) : nullptr;
    // Exact comparison is enough: a click on the knob without a move leaves the angle untouched,
    // and no command is pushed.
    if (!object || object->transform.rotation == m_startRotation)
        return;
    m_state->pushCommand(CommandFactory(m_state).makeRotate(m_objectId, m_startRotation, object->transform.rotation));
}

void SelectionController::finishResize()
{
    // Found by id, not through the selection, which may have changed during the drag. If the
    // object is gone, nothing is recorded.
    const DesignerObject* object = m_state ? m_state->currentTemplate()->findObject(m_objectId) : nullptr;
    if (!object)
        return;
    const QRectF now = object->transform.rect();
    if (samePlace(now, m_startRect))
        return;
    const CommandFactory factory(m_state);
    // A box that kept its size is recorded as a move.
    const bool sameSize = now.size() == m_startRect.size();
    m_state->pushCommand(sameSize ? factory.makeMove(m_objectId, m_startRect, now)
                                  : factory.makeResize(m_objectId, m_startRect, now));
}

void SelectionController::nudgeSelection(int dx, int dy)
{
    const DesignerObject* object = m_state ? m_state->selectedObject() : nullptr;
    if (!object || object->locked)
        return;
    // Both boxes are taken before applyRect() changes the object, because the command needs the
    // old one.
    const QRectF before = object->transform.rect();
    const QRectF after = before.translated(dx, dy);
    applyRect(object->id, after);
    UndoCommand command = CommandFactory(m_state).makeMove(object->id, before, after);
    command.text = "Nudge " + object->name;
    m_state->pushCommand(std::move(command));
}

// Pushes no command itself; finishResize() and nudgeSelection() do that. The state is not checked
// here, so callers must have one.
void SelectionController::applyRect(int objectId, const QRectF& rect) const
{
    CommandFactory(m_state).applyRect(objectId, rect);
}

void SelectionController::applyRotation(int objectId, double degrees) const
{
    CommandFactory(m_state).applyRotation(objectId, degrees);
}

QRectF SelectionController::selectedObjectRect() const
{
    const DesignerObject* object = m_state ? m_state->selectedObject() : nullptr;
    return object ? object->transform.rect() : QRectF();
}

// Reads the horizontal scale. A zero or negative one counts as 1, which keeps the division in
// handleMousePress() finite and positive.
double SelectionController::viewScale() const
{
    if (!m_scene || m_scene->views().isEmpty())
        return 1;
    const double scale = m_scene->views().constFirst()->transform().m11();
    return scale > 0 ? scale : 1;
}

} // namespace sorvane::designer
