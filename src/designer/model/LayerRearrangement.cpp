#include "designer/model/LayerRearrangement.h"

#include <QSet>

namespace sorvane::designer {

LayerRearrangement::LayerRearrangement(DesignerTemplate& document, std::vector<int> layerIds)
    : m_document(document), m_layerIds(std::move(layerIds)), m_otherArrangement(currentPlacements())
{
}

void LayerRearrangement::added(int layerId)
{
    m_layerIds.push_back(layerId);
}

void LayerRearrangement::removed(std::unique_ptr<DesignerLayer> layer)
{
    const int layerId = layer->id;
    m_outOfTree[layerId] = std::move(layer);
}

void LayerRearrangement::toggle()
{
    std::vector<Placement> current = currentPlacements();
    // Backwards, so that the members of a group leave it while it can still be found.
    for (auto placement = current.rbegin(); placement != current.rend(); ++placement)
        removed(m_document.takeLayer(placement->layerId));

    // In painting order, a parent comes before its children and every index is valid when its turn comes.
    for (const Placement& placement : m_otherArrangement) {
        DesignerLayer* parent = m_document.findLayer(placement.parentId);
        if (auto kept = m_outOfTree.extract(placement.layerId))
            (parent ? *parent : *m_document.root).insertChild(placement.index, std::move(kept.mapped()));
    }
    m_otherArrangement = std::move(current);
    m_document.touch();
}

std::vector<LayerRearrangement::Placement> LayerRearrangement::currentPlacements() const
{
    std::vector<Placement> placements;
    QSet<int> wanted(m_layerIds.begin(), m_layerIds.end());
    walkLayers(*m_document.root, [&](const DesignerLayer& layer, const LayerPlace& place) {
        if (place.parent && wanted.remove(layer.id))
            placements.push_back({layer.id, place.parent->id, place.index});
        return Walk::Continue;
    });
    return placements;
}

} // namespace sorvane::designer
