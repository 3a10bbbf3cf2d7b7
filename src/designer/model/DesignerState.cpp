#include "designer/model/DesignerState.h"

#include "core/Logger.h"
#include "designer/model/LayerRearrangement.h"

#include <algorithm>
#include <utility>

namespace sorvane::designer {
namespace {

/// Shifts a new object by the number of layers already there, so that it does not hide the previous one.
void cascade(Transform& transform, size_t layerCount)
{
    constexpr double kStep = 30;
    constexpr size_t kStepsPerRound = 10;
    constexpr double kRightLimit = 1880;
    constexpr double kBottomLimit = 1040;
    constexpr double kMargin = 20;

    if (layerCount == 0)
        return;
    const auto shifted = [&](double start, double length, double limit) {
        const double position = std::min(start + double(layerCount % kStepsPerRound) * kStep, limit - length);
        return position < 0 ? kMargin : position;
    };
    transform.x = shifted(transform.x, transform.w, kRightLimit);
    transform.y = shifted(transform.y, transform.h, kBottomLimit);
}

} // namespace

DesignerState::DesignerState(QObject* parent) : QObject(parent), m_template(std::make_unique<DesignerTemplate>()) {}

void DesignerState::setFilePath(const QString& path)
{
    if (std::exchange(m_filePath, path) != path)
        emit filePathChanged(path);
}

void DesignerState::setModified(bool modified)
{
    if (std::exchange(m_modified, modified) != modified)
        emit modifiedChanged(modified);
}

void DesignerState::setSelectedObject(int objectId)
{
    if (std::exchange(m_selectedObjectId, objectId) != objectId)
        emit selectionChanged(objectId);
}

DesignerObject* DesignerState::selectedObject() const
{
    return m_selectedObjectId < 0 ? nullptr : m_template->findObject(m_selectedObjectId);
}

void DesignerState::pushCommand(UndoCommand command)
{
    m_undoStack.push(std::move(command));
    emit undoStackChanged();
}

void DesignerState::undo()
{
    if (!m_undoStack.canUndo())
        return;
    m_undoStack.undo();
    announceHistoryStep();
}

void DesignerState::redo()
{
    if (!m_undoStack.canRedo())
        return;
    m_undoStack.redo();
    announceHistoryStep();
}

int DesignerState::addObject(std::unique_ptr<DesignerObject> object)
{
    Logger::get()->info("DesignerState::addObject begin");
    if (!object) {
        Logger::get()->warn("DesignerState::addObject abort (no template or null obj)");
        return kNoSelection;
    }
    cascade(object->transform, m_template->root->children.size());
    const QString name = object->name;
    const DesignerLayer* layer = m_template->addObjectAsNewLayer(std::move(object));
    if (!layer) {
        Logger::get()->warn("DesignerState::addObject: addObjectAsNewLayer returned null");
        return kNoSelection;
    }
    const int objectId = layer->object->id;
    Logger::get()->info("DesignerState::addObject name={} objectId={} layerId={}", name, objectId, layer->id);

    LayerRearrangement change(*m_template, {});
    change.added(layer->id);
    setModified(true);
    setSelectedObject(objectId);
    record(QString("Add %1").arg(name), std::move(change));
    Logger::get()->info("DesignerState::addObject done id={}", objectId);
    return objectId;
}

void DesignerState::removeObject(int objectId)
{
    const DesignerLayer* layer = m_template->root->findLayerOfObject(objectId);
    if (!layer)
        return;
    LayerRearrangement change(*m_template, {layer->id});
    change.removed(m_template->takeLayer(layer->id));
    setModified(true);
    if (m_selectedObjectId == objectId)
        setSelectedObject(kNoSelection);
    record(QString("Delete %1").arg(layer->name), std::move(change));
}

int DesignerState::groupLayers(const std::vector<int>& layerIds, const QString& groupName)
{
    LayerRearrangement change(*m_template, layerIds);
    const int groupId = m_template->groupLayers(layerIds, groupName);
    if (groupId == 0)
        return 0;
    change.added(groupId);
    setModified(true);
    record(layerIds.size() == 1 ? "Group layer" : QString("Group %1 layers").arg(layerIds.size()), std::move(change));
    Logger::get()->info("DesignerState::groupLayers ids={} groupId={}", layerIds.size(), groupId);
    return groupId;
}

bool DesignerState::ungroupLayer(int groupLayerId)
{
    std::vector<int> layerIds{groupLayerId};
    if (const DesignerLayer* group = m_template->findLayer(groupLayerId)) {
        for (const auto& member : group->children)
            layerIds.push_back(member->id);
    }
    LayerRearrangement change(*m_template, std::move(layerIds));
    auto emptied = m_template->dissolveGroup(groupLayerId);
    if (!emptied)
        return false;
    change.removed(std::move(emptied));
    if (!selectedObject())
        setSelectedObject(kNoSelection);
    setModified(true);
    record("Ungroup", std::move(change));
    Logger::get()->info("DesignerState::ungroupLayer groupLayerId={}", groupLayerId);
    return true;
}

void DesignerState::replaceTemplate(std::unique_ptr<DesignerTemplate> replacement)
{
    if (!replacement)
        replacement = std::make_unique<DesignerTemplate>();
    // Views point into the old template until they have heard of the new one.
    const auto previous = std::exchange(m_template, std::move(replacement));
    m_selectedObjectId = kNoSelection;
    m_undoStack.clear();
    m_modified = false;

    emit templateReplaced();
    emit layerTreeChanged();
    emit selectionChanged(kNoSelection);
    emit modifiedChanged(false);
    emit undoStackChanged();
}

void DesignerState::newDocument()
{
    replaceTemplate(nullptr);
    setFilePath({});
}

void DesignerState::record(const QString& text, LayerRearrangement change)
{
    const auto toggle = [change = std::make_shared<LayerRearrangement>(std::move(change))] { change->toggle(); };
    emit layerTreeChanged();
    pushCommand({text, toggle, toggle});
}

void DesignerState::announceHistoryStep()
{
    setModified(true);
    emit layerTreeChanged();
    emit undoStackChanged();
}

} // namespace sorvane::designer
