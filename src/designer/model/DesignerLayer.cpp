#include "designer/model/DesignerLayer.h"

#include "core/Json.h"

#include <algorithm>

namespace sorvane::designer {
namespace {

constexpr std::tuple kFields{
    json::Field{"id", &DesignerLayer::id},
    json::Field{"name", &DesignerLayer::name},
    json::Field{"visible", &DesignerLayer::visible},
    json::Field{"locked", &DesignerLayer::locked},
};

Walk stopIf(bool found)
{
    return found ? Walk::Stop : Walk::Continue;
}

bool holdsObject(const DesignerLayer& layer, int objectId)
{
    return layer.object && layer.object->id == objectId;
}

} // namespace

bool DesignerLayer::contains(int layerId) const
{
    return id == layerId || std::ranges::any_of(children, [&](const auto& child) { return child->findLayer(layerId); });
}

DesignerLayer* DesignerLayer::findLayer(int layerId)
{
    return walkLayers(*this,
                      [&](const DesignerLayer& layer, const LayerPlace&) { return stopIf(layer.id == layerId); });
}

DesignerObject* DesignerLayer::findObject(int objectId)
{
    const DesignerLayer* holder = holdsObject(*this, objectId) ? this : findLayerOfObject(objectId);
    return holder ? holder->object.get() : nullptr;
}

DesignerLayer* DesignerLayer::findLayerOfObject(int objectId)
{
    return walkLayers(*this, [&](const DesignerLayer& layer, const LayerPlace& place) {
        return stopIf(place.parent && holdsObject(layer, objectId));
    });
}

void DesignerLayer::findParentOf(int layerId, DesignerLayer*& parent, size_t& index)
{
    walkLayers(*this, [&](const DesignerLayer& layer, const LayerPlace& place) {
        if (!place.parent || layer.id != layerId)
            return Walk::Continue;
        parent = place.parent;
        index = place.index;
        return Walk::Stop;
    });
}

DesignerLayer* DesignerLayer::addChild(std::unique_ptr<DesignerLayer> child)
{
    return insertChild(children.size(), std::move(child));
}

DesignerLayer* DesignerLayer::insertChild(size_t index, std::unique_ptr<DesignerLayer> child)
{
    if (!child)
        return nullptr;
    return children.insert(children.begin() + ptrdiff_t(std::min(index, children.size())), std::move(child))->get();
}

std::unique_ptr<DesignerLayer> DesignerLayer::detachChild(size_t index)
{
    if (index >= children.size())
        return nullptr;
    auto child = std::move(children[index]);
    children.erase(children.begin() + ptrdiff_t(index));
    return child;
}

void DesignerLayer::moveChild(size_t from, size_t to)
{
    if (to < children.size())
        insertChild(to, detachChild(from));
}

QJsonObject DesignerLayer::toJson() const
{
    QJsonObject stored = json::toObject(*this, kFields);
    if (object)
        stored.insert("object", object->toJson());
    if (isGroup()) {
        QJsonArray storedChildren;
        for (const auto& child : children)
            storedChildren.append(child->toJson());
        stored.insert("children", storedChildren);
    }
    return stored;
}

std::unique_ptr<DesignerLayer> DesignerLayer::fromJson(const QJsonObject& stored)
{
    auto layer = std::make_unique<DesignerLayer>();
    json::readFields(stored, *layer, kFields);
    if (stored.contains("object"))
        layer->object = DesignerObject::createFromJson(stored.value("object").toObject());
    for (const QJsonValue child : stored.value("children").toArray())
        layer->addChild(fromJson(child.toObject()));
    return layer;
}

} // namespace sorvane::designer
