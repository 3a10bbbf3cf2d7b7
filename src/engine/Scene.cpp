/*
 * Keeps a scene's stack of layers in order, turning away null layers and indices outside the stack
 * before they reach the vector.
 */
#include "engine/Scene.h"

#include <algorithm>

namespace sorvane {

std::shared_ptr<Layer> Scene::layerAt(int index) const
{
    return hasIndex(index) ? m_layers[size_t(index)] : nullptr;
}

std::shared_ptr<Layer> Scene::layerShowing(SourceId sourceId) const
{
    const auto layer = std::ranges::find(m_layers, sourceId, &Layer::sourceId);
    return layer == m_layers.end() ? nullptr : *layer;
}

void Scene::addLayer(std::shared_ptr<Layer> layer)
{
    if (layer)
        m_layers.push_back(std::move(layer));
}

void Scene::removeLayer(int index)
{
    if (hasIndex(index))
        m_layers.erase(m_layers.begin() + index);
}

void Scene::moveLayer(int from, int to)
{
    if (!hasIndex(from) || !hasIndex(to))
        return;
    std::shared_ptr<Layer> layer = layerAt(from);
    removeLayer(from);
    // `to` is the layer's final index, counted after the removal: moving 1 to 3 in A B C D leaves
    // A C D, then gives A C D B.
    m_layers.insert(m_layers.begin() + to, std::move(layer));
}

} // namespace sorvane
