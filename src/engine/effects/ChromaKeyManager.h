#pragma once

#include "engine/Scene.h"
#include "engine/effects/ChromaKeyEffect.h"
#include "sources/SourceId.h"

#include <map>

namespace sorvane {

class SceneCompositor;

/// Keeps one chroma key per input. The compositor owns the effects. GUI thread only.
class ChromaKeyManager {
public:
    explicit ChromaKeyManager(SceneCompositor& compositor) : m_compositor(compositor) {}

    /// The id under which layers and the compositor know the input's key.
    static constexpr int effectIdFor(SourceId sourceId) { return int(sourceId + kFirstEffectId); }

    /// Never null: a missing key is created, switched on and attached to no layer.
    ChromaKeyEffect* effectFor(SourceId sourceId);

    /// Null when the input has no key.
    ChromaKeyEffect* find(SourceId sourceId) const;

    /// Puts the input's key on every layer of @p scenes that shows the input and lacks it.
    void attachToLayer(SourceId sourceId, const SceneList& scenes) const;

    /// Destroys the input's key, if it has one.
    void remove(SourceId sourceId);

private:
    static constexpr SourceId kFirstEffectId = 1u << 28;

    SceneCompositor& m_compositor;
    std::map<SourceId, ChromaKeyEffect*> m_effects;
};

} // namespace sorvane
