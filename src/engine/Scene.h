#pragma once

#include "engine/Layer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvane {

using SceneId = int32_t;

/// A stack of layers, the first drawn first. No layer is ever empty, and an index outside the stack is harmless.
/// GUI thread only.
class Scene {
public:
    using Layers = std::vector<std::shared_ptr<Layer>>;

    Scene(SceneId id, std::string name) : m_id(id), m_name(std::move(name)) {}

    SceneId id() const { return m_id; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    const Layers& layers() const { return m_layers; }
    int layerCount() const { return int(m_layers.size()); }
    std::shared_ptr<Layer> layerAt(int index) const;

    /// The rearmost layer that shows the input.
    std::shared_ptr<Layer> layerShowing(SourceId sourceId) const;

    /// Puts @p layer in front of the others.
    void addLayer(std::shared_ptr<Layer> layer);
    void removeLayer(int index);
    void moveLayer(int from, int to);
    void clearLayers() { m_layers.clear(); }

private:
    bool hasIndex(int index) const { return index >= 0 && index < layerCount(); }

    SceneId m_id;
    std::string m_name;
    Layers m_layers;
};

using SceneList = std::vector<std::shared_ptr<Scene>>;

} // namespace sorvane
