#pragma once

#include "designer/model/DesignerLayer.h"
#include "designer/model/Storyboard.h"
#include "designer/model/TemplateRecords.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace sorvane::designer {

/// The designer's document: a tree of layers with the storyboards and data fields that drive it.
/// It has one owner and no lock, and neither logs nor signals. A refused operation changes nothing.
class DesignerTemplate {
public:
    DesignerTemplate() { reset(); }

    /// Empties the document and gives it a new identity.
    void reset();

    /// Sets the modification time to now.
    void touch();

    void setName(const QString& name);

    QJsonObject toJson() const;

    /// Replaces the whole document. False, leaving it empty, for a format newer than this program's.
    bool fromJson(const QJsonObject& object);

    /// A copy with the same identity and ids.
    std::unique_ptr<DesignerTemplate> clone() const;

    DesignerObject* findObject(int objectId) const { return root->findObject(objectId); }
    DesignerLayer* findLayer(int layerId) const { return root->findLayer(layerId); }

    /// The objects of the visible layers, bottom first. An object's own visible flag is left to the caller.
    std::vector<DesignerObject*> visibleObjects() const;

    /// Every object, bottom first.
    std::vector<DesignerObject*> allObjects() const;

    /// Puts @p object, under a new id, on a new topmost layer that bears its name unless @p layerName is given.
    DesignerLayer* addObjectAsNewLayer(std::unique_ptr<DesignerObject> object, const QString& layerName = {});

    /// Moves the layers, in the order given, into a new group under the first one's parent. Returns the group's id,
    /// or 0 when the list is empty or names the root, no layer, or a layer together with one inside it.
    int groupLayers(const std::vector<int>& layerIds, const QString& groupName = {});

    /// Replaces a group by its children. False for the root and for a layer without children.
    bool ungroupLayer(int groupId) { return dissolveGroup(groupId) != nullptr; }

    /// As ungroupLayer(), but hands the emptied layer over.
    std::unique_ptr<DesignerLayer> dissolveGroup(int groupId);

    /// Detaches a layer with its subtree; never the root.
    std::unique_ptr<DesignerLayer> takeLayer(int layerId);

    /// The first storyboard of this kind, appended when there is none. Valid until the next one is appended.
    Storyboard* storyboard(StoryboardKind kind);

    /// The first storyboard of this kind, or null.
    const Storyboard* findStoryboard(StoryboardKind kind) const;

    TemplateMeta meta;
    std::unique_ptr<DesignerLayer> root; ///< Never empty.
    QHash<QString, TemplateAsset> assets;
    std::vector<Storyboard> storyboards;
    std::vector<TemplateField> schema;
    int nextId = 0; ///< The last id handed out; layers and objects share it.
};

} // namespace sorvane::designer
