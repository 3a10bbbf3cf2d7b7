/*
 * Creates keys on demand, registers them with the compositor and puts their ids on layers. The map
 * holds plain pointers that are valid only while the compositor keeps the effect, so a key must be
 * taken away through remove().
 */
#include "engine/effects/ChromaKeyManager.h"

#include "core/Logger.h"
#include "engine/SceneCompositor.h"

#include <algorithm>
#include <memory>

namespace sorvane {

ChromaKeyEffect* ChromaKeyManager::effectFor(SourceId sourceId)
{
    ChromaKeyEffect*& entry = m_effects[sourceId];
    if (!entry) {
        auto effect = std::make_unique<ChromaKeyEffect>();
        effect->enabled = true;
        // Taken before the move, which leaves `effect` empty.
        entry = effect.get();
        m_compositor.registerEffect(effectIdFor(sourceId), std::move(effect));
        Logger::get()->info("[ChromaKeyManager] Created chroma key for source {} (effectId={})", sourceId,
                            effectIdFor(sourceId));
    }
    return entry;
}

ChromaKeyEffect* ChromaKeyManager::find(SourceId sourceId) const
{
    const auto entry = m_effects.find(sourceId);
    return entry == m_effects.end() ? nullptr : entry->second;
}

void ChromaKeyManager::attachToLayer(SourceId sourceId, const SceneList& scenes) const
{
    const int effectId = effectIdFor(sourceId);
    for (const auto& scene : scenes) {
        if (!scene)
            continue;
        for (const auto& layer : scene->layers()) {
            // The count makes repeated calls harmless: a layer never gets the key twice from here.
            if (layer->sourceId != sourceId || std::ranges::count(layer->effects, effectId) > 0)
                continue;
            layer->addEffect(effectId);
            Logger::get()->info("[ChromaKeyManager] Attached chroma key {} to layer '{}'", effectId, layer->name);
        }
    }
}

void ChromaKeyManager::remove(SourceId sourceId)
{
    // Layers keep the id, so a key created later for the same input applies to them again.
    if (m_effects.erase(sourceId) > 0)
        m_compositor.unregisterEffect(effectIdFor(sourceId));
}

} // namespace sorvane
