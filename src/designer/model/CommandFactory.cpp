#include "designer/model/CommandFactory.h"

#include "core/Logger.h"
#include "designer/model/DesignerState.h"

namespace sorvane::designer {
namespace {

DesignerObject* findObject(const DesignerState* state, int objectId)
{
    return state ? state->currentTemplate()->findObject(objectId) : nullptr;
}

QString describe(const QString& verb, const DesignerObject* object)
{
    return object ? verb + ' ' + object->name : verb;
}

void editTransform(DesignerState* state, int objectId, const std::function<void(Transform&)>& edit)
{
    if (DesignerObject* object = findObject(state, objectId)) {
        edit(object->transform);
        state->setModified(true);
        emit state->objectMutated(objectId);
    }
}

UndoCommand rectCommand(CommandFactory factory, const QString& text, const QList<NudgeEntry>& entries)
{
    const auto applying = [&](QRectF NudgeEntry::*rect) {
        return [factory, entries, rect] {
            for (const NudgeEntry& entry : entries)
                factory.applyRect(entry.objectId, entry.*rect);
        };
    };
    return {text, applying(&NudgeEntry::after), applying(&NudgeEntry::before)};
}

} // namespace

UndoCommand CommandFactory::makeMove(int objectId, const QRectF& before, const QRectF& after) const
{
    Logger::get()->debug("CommandFactory::makeMove objectId={}", objectId);
    return rectCommand(*this, describe("Move", findObject(m_state, objectId)), {{objectId, before, after}});
}

UndoCommand CommandFactory::makeResize(int objectId, const QRectF& before, const QRectF& after) const
{
    Logger::get()->debug("CommandFactory::makeResize objectId={}", objectId);
    return rectCommand(*this, describe("Resize", findObject(m_state, objectId)), {{objectId, before, after}});
}

UndoCommand CommandFactory::makeRotate(int objectId, double degreesBefore, double degreesAfter) const
{
    Logger::get()->debug("CommandFactory::makeRotate objectId={}", objectId);
    const auto applying = [&](double degrees) {
        return [factory = *this, objectId, degrees] { factory.applyRotation(objectId, degrees); };
    };
    return {describe("Rotate", findObject(m_state, objectId)), applying(degreesAfter), applying(degreesBefore)};
}

UndoCommand CommandFactory::makeNudge(const QList<int>& objectIds, int dx, int dy) const
{
    QList<NudgeEntry> entries;
    for (const int objectId : objectIds) {
        const DesignerObject* object = findObject(m_state, objectId);
        if (object && !object->locked)
            entries.append({objectId, object->transform.rect(), object->transform.rect().translated(dx, dy)});
    }
    if (entries.isEmpty())
        return {};
    Logger::get()->debug("CommandFactory::makeNudge dx={} dy={} objects={}", dx, dy, objectIds.size());
    return rectCommand(*this, QString("Nudge (%1, %2)").arg(dx).arg(dy), entries);
}

UndoCommand CommandFactory::makeDelete(int objectId) const
{
    const DesignerObject* object = findObject(m_state, objectId);
    if (!object)
        return {};
    Logger::get()->debug("CommandFactory::makeDelete objectId={} name={}", objectId, object->name);
    return {
        describe("Delete", object),
        [state = m_state, objectId] { state->removeObject(objectId); },
        [state = m_state, stored = object->toJson()] { state->addObject(DesignerObject::createFromJson(stored)); },
    };
}

void CommandFactory::applyRect(int objectId, const QRectF& rect) const
{
    editTransform(m_state, objectId, [&](Transform& transform) { transform.setRect(rect); });
}

void CommandFactory::applyRotation(int objectId, double degrees) const
{
    editTransform(m_state, objectId, [&](Transform& transform) { transform.rotation = degrees; });
}

} // namespace sorvane::designer
