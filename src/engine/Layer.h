#pragma once

#include "engine/LayerTransform.h"
#include "sources/SourceId.h"

#include <string>
#include <utility>
#include <vector>

namespace sorvane {

/// One input's place in a scene. Edits show from the next render tick. GUI thread only.
struct Layer {
    Layer(SourceId sourceId, std::string name) : sourceId(sourceId), name(std::move(name)) {}

    void addEffect(int effectId) { effects.push_back(effectId); }
    void removeEffect(int effectId) { std::erase(effects, effectId); }

    SourceId sourceId;
    std::string name;
    LayerTransform transform;
    bool visible = true;
    std::vector<int> effects; ///< Ids registered with the compositor, applied in this order.
};

} // namespace sorvane
