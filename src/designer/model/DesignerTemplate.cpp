#include "designer/model/DesignerTemplate.h"

#include "designer/model/RecordJson.h"

#include <QUuid>

#include <algorithm>
#include <limits>

namespace sorvane::designer {
namespace {

constexpr int kFormatVersion = 1;

constexpr std::tuple kFields{
    json::Field{"meta", &DesignerTemplate::meta},
    json::Field{"assets", &DesignerTemplate::assets},
    json::Field{"storyboards", &DesignerTemplate::storyboards},
    json::Field{"schema", &DesignerTemplate::schema},
    json::Field{"nextId", &DesignerTemplate::nextId},
};

enum class Layers { All, Visible };

std::vector<DesignerObject*> objectsOf(DesignerLayer& root, Layers which)
{
    std::vector<DesignerObject*> objects;
    walkLayers(root, [&](const DesignerLayer& layer, const LayerPlace&) {
        if (which == Layers::Visible && !layer.visible)
            return Walk::SkipChildren;
        if (layer.object)
            objects.push_back(layer.object.get());
        return Walk::Continue;
    });
    return objects;
}

/// Counts the targets of transitions too, or a new object would inherit the animations of a deleted one.
int highestId(const DesignerTemplate& document)
{
    int highest = 0;
    walkLayers(*document.root, [&](const DesignerLayer& layer, const LayerPlace&) {
        highest = std::max({highest, layer.id, layer.object ? layer.object->id : 0});
        return Walk::Continue;
    });
    for (const Storyboard& storyboard : document.storyboards) {
        for (const Transition& transition : storyboard.transitions)
            highest = std::max(highest, transition.targetObjectId);
    }
    return highest;
}

/// Only a file can bring the counter this far.
bool hasIdsLeft(const DesignerTemplate& document, int count)
{
    return document.nextId <= std::numeric_limits<int>::max() - count;
}

LayerPlace placeOf(const DesignerTemplate& document, int layerId)
{
    LayerPlace place;
    document.root->findParentOf(layerId, place.parent, place.index);
    return place;
}

/// The layers of @p ids, each once; empty when they cannot form a group.
std::vector<const DesignerLayer*> groupMembers(const DesignerTemplate& document, const std::vector<int>& ids)
{
    std::vector<const DesignerLayer*> members;
    for (const int id : ids) {
        const DesignerLayer* layer = document.findLayer(id);
        if (id == 0 || !layer || layer == document.root.get())
            return {};
        if (std::ranges::find(members, layer) != members.end())
            continue;
        const auto nested = [&](const DesignerLayer* other) {
            return other->contains(id) || layer->contains(other->id);
        };
        if (std::ranges::any_of(members, nested))
            return {};
        members.push_back(layer);
    }
    return members;
}

} // namespace

void DesignerTemplate::reset()
{
    meta = {};
    meta.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    meta.created = meta.modified = QDateTime::currentDateTime();
    root = std::make_unique<DesignerLayer>("Root");
    assets.clear();
    storyboards.clear();
    schema.clear();
    nextId = 0;
}

void DesignerTemplate::touch()
{
    meta.modified = QDateTime::currentDateTime();
}

void DesignerTemplate::setName(const QString& name)
{
    meta.name = name;
    touch();
}

QJsonObject DesignerTemplate::toJson() const
{
    QJsonObject object = json::toObject(*this, kFields);
    object.insert("formatVersion", kFormatVersion);
    object.insert("root", root->toJson());
    return object;
}

bool DesignerTemplate::fromJson(const QJsonObject& object)
{
    reset();
    if (json::valueOr(object.value("formatVersion"), kFormatVersion) > kFormatVersion)
        return false;
    json::readFields(object, *this, kFields);
    if (object.contains("root"))
        root = DesignerLayer::fromJson(object.value("root").toObject());
    nextId = std::max(nextId, highestId(*this));
    return true;
}

std::unique_ptr<DesignerTemplate> DesignerTemplate::clone() const
{
    auto copy = std::make_unique<DesignerTemplate>();
    copy->fromJson(toJson());
    return copy;
}

std::vector<DesignerObject*> DesignerTemplate::visibleObjects() const
{
    return objectsOf(*root, Layers::Visible);
}

std::vector<DesignerObject*> DesignerTemplate::allObjects() const
{
    return objectsOf(*root, Layers::All);
}

DesignerLayer* DesignerTemplate::addObjectAsNewLayer(std::unique_ptr<DesignerObject> object, const QString& layerName)
{
    if (!object || !hasIdsLeft(*this, 2))
        return nullptr;
    auto layer = std::make_unique<DesignerLayer>(layerName.isEmpty() ? object->name : layerName);
    layer->id = ++nextId;
    object->id = ++nextId;
    layer->object = std::move(object);
    touch();
    return root->addChild(std::move(layer));
}

int DesignerTemplate::groupLayers(const std::vector<int>& layerIds, const QString& groupName)
{
    const std::vector<const DesignerLayer*> members = groupMembers(*this, layerIds);
    if (members.empty() || !hasIdsLeft(*this, 1))
        return 0;

    // The group takes the place of the lowest member that its parent holds.
    LayerPlace target = placeOf(*this, members.front()->id);
    for (const DesignerLayer* member : members) {
        if (const LayerPlace place = placeOf(*this, member->id); place.parent == target.parent)
            target.index = std::min(target.index, place.index);
    }

    auto group = std::make_unique<DesignerLayer>(groupName.isEmpty() ? "Groupe" : groupName);
    group->id = ++nextId;
    for (const DesignerLayer* member : members)
        group->addChild(takeLayer(member->id));
    return target.parent->insertChild(target.index, std::move(group))->id;
}

std::unique_ptr<DesignerLayer> DesignerTemplate::dissolveGroup(int groupId)
{
    LayerPlace place = placeOf(*this, groupId);
    if (groupId == root->id || !place.parent || !place.parent->children[place.index]->isGroup())
        return nullptr;
    auto group = takeLayer(groupId);
    while (group->isGroup())
        place.parent->insertChild(place.index++, group->detachChild(0));
    return group;
}

std::unique_ptr<DesignerLayer> DesignerTemplate::takeLayer(int layerId)
{
    const LayerPlace place = placeOf(*this, layerId);
    if (!place.parent)
        return nullptr;
    touch();
    return place.parent->detachChild(place.index);
}

Storyboard* DesignerTemplate::storyboard(StoryboardKind kind)
{
    const auto found = std::ranges::find(storyboards, kind, &Storyboard::kind);
    return found != storyboards.end() ? &*found : &storyboards.emplace_back(Storyboard{kind, {}, {}});
}

const Storyboard* DesignerTemplate::findStoryboard(StoryboardKind kind) const
{
    const auto found = std::ranges::find(storyboards, kind, &Storyboard::kind);
    return found != storyboards.end() ? &*found : nullptr;
}

} // namespace sorvane::designer
