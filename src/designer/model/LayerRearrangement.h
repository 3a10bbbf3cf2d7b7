#pragma once

#include "designer/model/DesignerTemplate.h"

#include <map>
#include <memory>
#include <vector>

namespace sorvane::designer {

/// Reverses and repeats a change to the structure of the layer tree. It moves the layers themselves and keeps those
/// that are out of the tree, so edits made since, which have no undo entry, survive.
class LayerRearrangement {
public:
    /// Call before the change, with the existing layers that it will move or remove.
    LayerRearrangement(DesignerTemplate& document, std::vector<int> layerIds);

    /// Tells of a layer that the change created.
    void added(int layerId);

    /// Takes over a layer that the change removed.
    void removed(std::unique_ptr<DesignerLayer> layer);

    /// Goes over to the other arrangement: undoes the change when it is applied, redoes it when it is not.
    void toggle();

private:
    struct Placement {
        int layerId;
        int parentId;
        size_t index;
    };

    std::vector<Placement> currentPlacements() const;

    DesignerTemplate& m_document;
    std::vector<int> m_layerIds;
    std::vector<Placement> m_otherArrangement;
    std::map<int, std::unique_ptr<DesignerLayer>> m_outOfTree;
};

} // namespace sorvane::designer
