#pragma once

#include "core/Time.h"
#include "engine/Canvas.h"
#include "engine/OverlayChannel.h"
#include "engine/PictureCache.h"
#include "engine/Scene.h"
#include "engine/effects/IEffect.h"

#include <QSize>

#include <cstdint>
#include <map>
#include <span>

namespace sorvane {

class SourceRegistry;
class Transition;

/// The drawing half of SceneCompositor: turns the state of the show into the program and preview pictures.
/// GUI thread only.
class SceneRenderer {
public:
    struct Show {
        QSize size;
        TimePoint now;
        const Scene* program = nullptr;
        const Scene* preview = nullptr;
        Transition* transition = nullptr;
        std::span<OverlayChannel> overlays;
    };

    SceneRenderer(IRenderBackend& backend, GPUMemoryManager& memory, const SourceRegistry& sources,
                  const EffectMap& effects);

    void render(const Show& show);

    /// Forgets the last transition's picture and gives its textures back.
    void releaseMix();

    const Picture& program() const { return m_programPicture; }
    const Picture& preview() const { return m_previewPicture; }

private:
    /// What the picture of a transition depends on.
    struct MixInputs {
        uint64_t from = 0;
        uint64_t to = 0;
        float progress = 0.0f;

        bool operator==(const MixInputs&) const = default;
    };

    FramePtr frameOf(SourceId sourceId);
    Picture pictureOf(const Layer& layer);
    /// With @p covered, the layers are asked for their frames and nothing more.
    DrawList sceneItems(const Scene* scene, QSize size, bool covered);
    DrawList overlayItems(std::span<OverlayChannel> overlays, TimePoint now);
    Picture mix(Transition& transition, const Picture& from, const Picture& to);

    IRenderBackend& m_backend;
    GPUMemoryManager& m_memory;
    const SourceRegistry& m_sources;
    const EffectMap& m_effects;
    std::map<SourceId, FramePtr> m_frames; ///< Of this tick, so that every use of an input shows the same frame.
    PictureCache m_cache;
    Canvas m_program;
    Canvas m_preview;
    Picture m_programPicture;
    Picture m_previewPicture;

    Canvas m_from; ///< The two scenes without overlays, while a transition runs.
    Canvas m_to;
    PooledTexture m_mixTexture;
    MixInputs m_mixInputs;
    Picture m_mix;
};

} // namespace sorvane
