/*
 * Turns one tick's scenes, overlays and transition into the program and preview pictures. render()
 * collects the overlays first, because one that hides the whole picture spares it the scenes. It
 * then lists each scene's layers, mixes the two scenes if a transition runs, and stacks the
 * overlays on top. The lists run from back to front. Every input is reached through frameOf(),
 * which asks it at most once per tick, and m_frames is emptied when the tick ends.
 */
#include "engine/SceneRenderer.h"

#include "engine/SourceRegistry.h"
#include "engine/transitions/Transition.h"
#include "sources/RenderTick.h"

#include <algorithm>
#include <utility>

namespace sorvane {
namespace {

// Keeps blank pictures out of the lists, so they can never count as hiding what lies behind them.
void place(DrawList& items, const Picture& picture, const LayerTransform& transform = {})
{
    if (!picture.isBlank())
        items.push_back({picture, transform});
}

DrawList stacked(DrawList lower, const DrawList& upper)
{
    lower.insert(lower.end(), upper.begin(), upper.end());
    return lower;
}

} // namespace

SceneRenderer::SceneRenderer(IRenderBackend& backend, GPUMemoryManager& memory, const SourceRegistry& sources,
                             const EffectMap& effects)
    : m_backend(backend),
      m_memory(memory),
      m_sources(sources),
      m_effects(effects),
      m_cache(backend, memory),
      m_program(backend, memory),
      m_preview(backend, memory),
      m_from(backend, memory),
      m_to(backend, memory)
{
}

void SceneRenderer::render(const Show& show)
{
    const DrawList overlays = overlayItems(show.overlays, show.now);
    // Beneath an overlay that hides the whole picture, the scenes are only asked for frames, as hidden layers are.
    const QRect whole(QPoint(), show.size);
    const bool covered =
        std::ranges::any_of(overlays, [&](const PlacedPicture& item) { return item.hides(whole, show.size); });
    DrawList program = sceneItems(show.program, show.size, covered);
    DrawList preview = sceneItems(show.preview, show.size, covered);

    if (show.transition && !covered) {
        // The mix takes two textures, so each scene is first flattened onto its own canvas.
        // Emptying the lists lets them be refilled: program with the mix and the cover above it,
        // preview with the flattened incoming scene.
        const Picture from = m_from.draw(std::exchange(program, {}), show.size);
        const Picture to = m_to.draw(std::exchange(preview, {}), show.size);
        place(program, mix(*show.transition, from, to));
        place(program, m_cache.upload(show.transition->cover()));
        place(preview, to);
    } else if (!show.transition) {
        // Not reached while a transition is merely covered by an overlay, so its textures are
        // still there when the overlay goes.
        releaseMix();
    }

    // Added after the mix, so overlays stay unaffected by the transition.
    program = stacked(std::move(program), overlays);
    preview = stacked(std::move(preview), overlays);
    // Under a full-frame overlay, or with one scene on both, the two look alike and one picture does for both.
    m_programPicture = m_program.draw(program, show.size);
    m_previewPicture = lookAlike(preview, program, show.size) ? m_programPicture : m_preview.draw(preview, show.size);
    m_backend.unbindFramebuffer();

    m_frames.clear();
    m_cache.endTick();
}

void SceneRenderer::releaseMix()
{
    m_from.release();
    m_to.release();
    m_mixTexture.reset();
    // Reset together with the texture, or mix() could match the old inputs and return a picture
    // whose texture has been given back.
    m_mixInputs = {};
    m_mix = {};
}

FramePtr SceneRenderer::frameOf(SourceId sourceId)
{
    // The entry is made even when the input is missing or not active, so the empty answer also
    // holds for the rest of the tick.
    const auto [entry, isNew] = m_frames.try_emplace(sourceId);
    if (isNew) {
        if (const auto source = m_sources.source(sourceId); source && source->state() == SourceState::Active) {
            const RenderTick asking;
            entry->second = source->acquireFrame();
        }
    }
    return entry->second;
}

Picture SceneRenderer::pictureOf(const Layer& layer)
{
    Picture picture = m_cache.upload(frameOf(layer.sourceId));
    // Effects chain in list order, each filtering the result of the one before.
    for (const int effectId : layer.effects) {
        if (const auto effect = m_effects.find(effectId); effect != m_effects.end())
            picture = m_cache.filter(picture, *effect->second);
    }
    return picture;
}

DrawList SceneRenderer::sceneItems(const Scene* scene, QSize size, bool covered)
{
    DrawList items;
    if (!scene)
        return items;

    // From the front, so that what lies behind an opaque full-frame layer is neither uploaded nor keyed.
    for (int index = scene->layerCount() - 1; index >= 0; --index) {
        const Layer& layer = *scene->layers()[size_t(index)];
        if (!layer.visible)
            continue;
        // An input may keep its time by being asked, so it is asked even while it cannot be seen.
        frameOf(layer.sourceId);
        // Looking at the last item is enough, since nothing is added behind one that hides the
        // frame. If layer 1 of 0, 1, 2 is opaque and full-frame, 2 and 1 are placed and 0 is only
        // asked for its frame.
        const bool hidden = covered || (!items.empty() && items.back().hides(QRect(QPoint(), size), size));
        if (!hidden && layer.transform.opacity > 0.0f)
            place(items, pictureOf(layer), layer.transform);
    }
    std::ranges::reverse(items);
    return items;
}

DrawList SceneRenderer::overlayItems(std::span<OverlayChannel> overlays, TimePoint now)
{
    DrawList items;
    for (OverlayChannel& channel : overlays) {
        const float fade = channel.fadeOpacity(now);
        // A hidden, fully faded channel lets go of its frame; one with an input gets the current
        // frame, even at fade 0 when just shown. An emptied channel that is still fading matches
        // neither case and keeps its last frame.
        if (fade <= 0.0f && !channel.isVisible())
            channel.lastFrame.reset();
        else if (channel.sourceId != kNoSource)
            channel.lastFrame = frameOf(channel.sourceId);

        LayerTransform transform = channel.transform;
        // Capped before the fade: opacity 1.5 at fade 0.5 gives 0.5, not 0.75, so a fade shows
        // from its start.
        transform.opacity = std::min(transform.opacity, 1.0f) * fade;
        if (transform.opacity > 0.0f)
            place(items, m_cache.upload(channel.lastFrame), transform);
    }
    return items;
}

Picture SceneRenderer::mix(Transition& transition, const Picture& from, const Picture& to)
{
    if (from.isBlank() || to.isBlank() || !m_memory.ensureSize(m_mixTexture, from.texture.size()))
        return {};

    // A T-bar held between two still pictures costs nothing.
    const MixInputs inputs{from.revision, to.revision, transition.progress()};
    // With progress at 0.4 on two ticks and the same revisions, the second tick returns m_mix as
    // it was, revision included.
    if (inputs != m_mixInputs) {
        transition.render(from.texture, to.texture, *m_mixTexture, m_backend);
        m_mix = Picture::fresh(*m_mixTexture, from.coverage);
        m_mixInputs = inputs;
    }
    return m_mix;
}

} // namespace sorvane
