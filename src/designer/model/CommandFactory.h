#pragma once

#include "designer/model/UndoStack.h"

#include <QList>
#include <QRectF>

namespace sorvane::designer {

class DesignerState;

struct NudgeEntry {
    int objectId = 0;
    QRectF before;
    QRectF after;
};

/// Builds undo entries for edits of an object's geometry. Building one changes nothing: the caller runs its redo
/// action once and pushes it. A command outlives its factory, but not the state. GUI thread only.
class CommandFactory {
public:
    explicit CommandFactory(DesignerState* state) : m_state(state) {}

    UndoCommand makeMove(int objectId, const QRectF& before, const QRectF& after) const;
    UndoCommand makeResize(int objectId, const QRectF& before, const QRectF& after) const;
    UndoCommand makeRotate(int objectId, double degreesBefore, double degreesAfter) const;

    /// Skips locked and missing objects; the empty command when none is left.
    UndoCommand makeNudge(const QList<int>& objectIds, int dx, int dy) const;

    /// The empty command for a missing object. Its actions record entries of their own, so never push it.
    UndoCommand makeDelete(int objectId) const;

    /// Both mark the document modified and announce the change; both do nothing for a missing object.
    void applyRect(int objectId, const QRectF& rect) const;
    void applyRotation(int objectId, double degrees) const;

private:
    DesignerState* m_state;
};

} // namespace sorvane::designer
