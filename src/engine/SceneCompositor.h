#pragma once

#include "core/Time.h"
#include "engine/OverlayChannel.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/effects/IEffect.h"
#include "engine/transitions/Transition.h"

#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace sorvane {

class GPUMemoryManager;
class IRenderBackend;
class SceneRenderer;
class SourceRegistry;

/// The mixer's picture: the program and preview scenes, the transition between them and the overlay channels.
///
/// GUI thread only. Only renderTick() draws. Everything else, destruction included, needs no OpenGL context and shows
/// from the next tick, so a compositor that is never ticked also works with a back end that was never initialised.
class SceneCompositor {
public:
    static constexpr int kOverlayChannelCount = 8;
    static constexpr QSize kDefaultOutputSize{1920, 1080};

    /// The three collaborators must outlive the compositor.
    SceneCompositor(IRenderBackend& backend, GPUMemoryManager& memory, const SourceRegistry& sources,
                    QSize outputSize = kDefaultOutputSize, TimeSource now = steadyNow);
    ~SceneCompositor();

    /// Advances the transition, then redraws whatever has changed in the two pictures.
    void renderTick();

    /// Opaque; invalid before the first tick, and to be asked for again after each.
    Texture programTexture() const;
    Texture previewTexture() const;

    /// Differs from its last value whenever a tick has changed that picture.
    uint64_t programRevision() const;
    uint64_t previewRevision() const;

    /// A size that is not positive is ignored.
    void setOutputSize(int width, int height);
    QSize outputSize() const { return m_outputSize; }

    /// No scene shows as black.
    void setProgramScene(std::shared_ptr<Scene> scene) { m_programScene = std::move(scene); }
    void setPreviewScene(std::shared_ptr<Scene> scene) { m_previewScene = std::move(scene); }
    std::shared_ptr<Scene> programScene() const { return m_programScene; }
    std::shared_ptr<Scene> previewScene() const { return m_previewScene; }

    /// Finishes the running transition and starts this one. When a transition ends, program and preview change places,
    /// its completion is called, and then the scenes-swapped hook.
    void executeTransition(std::unique_ptr<Transition> transition);

    /// The same for a transition that follows the T-bar, starting at 0.
    void beginManualTransition(std::unique_ptr<Transition> transition);

    /// Reaching 1 ends the manual transition at once.
    void setManualTransitionPosition(float position);

    /// Drops the manual transition: nothing is swapped and nobody is called.
    void cancelManualTransition();

    /// Ends the running transition, if there is one, exactly as if it had run its course.
    void finishTransition();

    /// Null when none runs.
    const Transition* activeTransition() const { return m_transition.get(); }
    bool isTransitioning() const { return m_transition != nullptr; }
    bool isManualTransitionActive() const { return m_transition && m_transition->isManual(); }

    /// Called at the end of every transition, whoever started it.
    void setScenesSwappedHook(std::function<void()> hook) { m_scenesSwapped = std::move(hook); }

    /// Fades the input in, or the channel out for kNoSource. An empty channel that was never moved is first placed by
    /// the input's category. Here and below, a channel outside 0..7 is ignored and reads as empty.
    void setOverlayChannelSource(int channel, SourceId sourceId);
    SourceId overlayChannelSource(int channel) const;
    void setOverlayChannelVisible(int channel, bool visible);
    bool isOverlayChannelVisible(int channel) const;
    void setOverlayChannelTransform(int channel, const LayerTransform& transform);
    LayerTransform overlayChannelTransform(int channel) const;

    /// Replaces any effect of that id. Layers skip the ids that are not registered.
    void registerEffect(int effectId, std::unique_ptr<IEffect> effect);
    void unregisterEffect(int effectId) { m_effects.erase(effectId); }

private:
    static bool isOverlayChannel(int channel) { return channel >= 0 && channel < kOverlayChannelCount; }

    void startTransition(std::unique_ptr<Transition> transition, Transition::Drive drive);
    void placeOverlay(int channel, SourceId sourceId);

    const SourceRegistry& m_sources;
    TimeSource m_now;
    QSize m_outputSize;
    std::atomic<std::shared_ptr<Scene>> m_programScene;
    std::atomic<std::shared_ptr<Scene>> m_previewScene;
    std::unique_ptr<Transition> m_transition;
    std::function<void()> m_scenesSwapped;
    std::array<OverlayChannel, kOverlayChannelCount> m_overlays;
    EffectMap m_effects;
    std::unique_ptr<SceneRenderer> m_renderer;
};

} // namespace sorvane
