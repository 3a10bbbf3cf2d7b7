#pragma once

#include "designer/model/DesignerObject.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace sorvane::designer {

/// A node of a template's tree. It is painted in pre-order: its own object, then its children, the last on top.
/// Every search takes the first match in that order.
struct DesignerLayer {
    explicit DesignerLayer(QString layerName = QStringLiteral("Layer")) : name(std::move(layerName)) {}

    bool isGroup() const { return !children.empty(); }

    /// These three look at this layer too.
    bool contains(int layerId) const;
    DesignerLayer* findLayer(int layerId);
    DesignerObject* findObject(int objectId);

    /// These two look only below this layer. Without a match @p parent and @p index stay as they are.
    DesignerLayer* findLayerOfObject(int objectId);
    void findParentOf(int layerId, DesignerLayer*& parent, size_t& index);

    /// Both return the child, or null for an empty pointer. An index beyond the end appends.
    DesignerLayer* addChild(std::unique_ptr<DesignerLayer> child);
    DesignerLayer* insertChild(size_t index, std::unique_ptr<DesignerLayer> child);

    /// Empty for an index out of range.
    std::unique_ptr<DesignerLayer> detachChild(size_t index);

    /// The child ends at position @p to. Does nothing for an index out of range.
    void moveChild(size_t from, size_t to);

    QJsonObject toJson() const;
    static std::unique_ptr<DesignerLayer> fromJson(const QJsonObject& stored);

    int id = 0;
    QString name;
    bool visible = true; ///< A hidden layer hides its whole subtree.
    bool locked = false; ///< Stored only.
    std::unique_ptr<DesignerObject> object;
    std::vector<std::unique_ptr<DesignerLayer>> children;
};

/// Where walkLayers() met a layer. The layer that the walk starts from has no parent and depth 0.
struct LayerPlace {
    DesignerLayer* parent = nullptr;
    size_t index = 0;
    int depth = 0;
};

enum class Walk { Continue, SkipChildren, Stop };

/// Calls `Walk visit(DesignerLayer&, const LayerPlace&)` on @p layer and its subtree in painting order.
/// Returns the layer that stopped the walk, or null. The visitor must not add or remove layers.
template <typename Visitor>
DesignerLayer* walkLayers(DesignerLayer& layer, Visitor&& visit, const LayerPlace& place = {})
{
    const Walk next = visit(layer, place);
    if (next == Walk::Stop)
        return &layer;
    for (size_t i = 0; next == Walk::Continue && i < layer.children.size(); ++i) {
        if (DesignerLayer* found = walkLayers(*layer.children[i], visit, {&layer, i, place.depth + 1}))
            return found;
    }
    return nullptr;
}

} // namespace sorvane::designer
