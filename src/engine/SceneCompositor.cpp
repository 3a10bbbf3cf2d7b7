/*
 * Holds the state of the show between ticks and hands it to the renderer once per tick. Calls made
 * in between change the scenes, overlays, effects or transition; renderTick() then advances the
 * transition and draws, and the texture and revision getters read the result. Automatic and manual
 * transitions share startTransition(), and both end in finishTransition(), which swaps the scenes.
 * The overlay channels are lent to the renderer, so the frames it stores in them last from tick to
 * tick.
 */
#include "engine/SceneCompositor.h"

#include "core/Logger.h"
#include "engine/SceneRenderer.h"
#include "engine/SourceRegistry.h"

#include <utility>

namespace sorvane {
namespace {

constexpr float kCornerPosition = 0.78f;
constexpr float kCornerScale = 0.2f;

/// Graphics are laid out on a transparent canvas of the frame's size and bring their own placement.
bool belongsFullFrame(const QString& category)
{
    return category == u"Designer" || category == u"Title" || category == u"Ticker";
}

} // namespace

// The renderer keeps a reference to m_effects, so m_effects must stay declared before m_renderer:
// built first, destroyed last. The size starts at the default because setOutputSize() ignores a
// bad one; 0x720 leaves 1920x1080.
SceneCompositor::SceneCompositor(IRenderBackend& backend, GPUMemoryManager& memory, const SourceRegistry& sources,
                                 QSize outputSize, TimeSource now)
    : m_sources(sources),
      m_now(std::move(now)),
      m_outputSize(kDefaultOutputSize),
      m_renderer(std::make_unique<SceneRenderer>(backend, memory, sources, m_effects))
{
    setOutputSize(outputSize.width(), outputSize.height());
}

SceneCompositor::~SceneCompositor() = default;

void SceneCompositor::renderTick()
{
    // One reading serves the whole tick, so the transition and the overlay fades agree on the
    // time.
    const TimePoint now = m_now();
    if (m_transition) {
        m_transition->advance(now);
        // Ending before the draw means that the tick which reaches 1 already shows the swapped
        // scenes.
        if (m_transition->progress() >= 1.0f)
            finishTransition();
    }

    // These copies keep both scenes alive during render(), which only gets raw pointers.
    const std::shared_ptr<Scene> program = m_programScene;
    const std::shared_ptr<Scene> preview = m_previewScene;
    m_renderer->render({.size = m_outputSize,
                        .now = now,
                        .program = program.get(),
                        .preview = preview.get(),
                        .transition = m_transition.get(),
                        .overlays = m_overlays});
}

Texture SceneCompositor::programTexture() const
{
    return m_renderer->program().texture;
}

Texture SceneCompositor::previewTexture() const
{
    return m_renderer->preview().texture;
}

uint64_t SceneCompositor::programRevision() const
{
    return m_renderer->program().revision;
}

uint64_t SceneCompositor::previewRevision() const
{
    return m_renderer->preview().revision;
}

void SceneCompositor::setOutputSize(int width, int height)
{
    if (width > 0 && height > 0)
        m_outputSize = {width, height};
}

void SceneCompositor::executeTransition(std::unique_ptr<Transition> transition)
{
    startTransition(std::move(transition), Transition::Drive::Automatic);
}

void SceneCompositor::beginManualTransition(std::unique_ptr<Transition> transition)
{
    startTransition(std::move(transition), Transition::Drive::Manual);
}

void SceneCompositor::startTransition(std::unique_ptr<Transition> transition, Transition::Drive drive)
{
    // Checked before the loop, so a null transition does not end the one that is running.
    if (!transition)
        return;
    // A completion may itself start a transition, whose take must not be lost either.
    while (m_transition)
        finishTransition();

    // The renderer tells mixes apart by picture revisions and progress, not by transition, so the
    // old mix must go or the new transition could be shown with it.
    m_renderer->releaseMix();
    m_transition = std::move(transition);
    m_transition->start(drive, m_now());
}

void SceneCompositor::setManualTransitionPosition(float position)
{
    if (!isManualTransitionActive())
        return;
    m_transition->setProgress(position);
    // The swap and both callbacks run inside this call, so m_transition may be null or a new
    // transition afterwards.
    if (position >= 1.0f)
        finishTransition();
}

void SceneCompositor::cancelManualTransition()
{
    if (isManualTransitionActive())
        m_transition.reset();
}

void SceneCompositor::finishTransition()
{
    // Taken out first, because the completion and the hook may call back in.
    const std::unique_ptr<Transition> finished = std::move(m_transition);
    // A nested call from a callback stops here, unless that callback has started another
    // transition.
    if (!finished)
        return;

    // With A on program and B on preview, the exchange stores B and returns A for the preview. It
    // precedes the callbacks so that they see the new program.
    m_previewScene = m_programScene.exchange(m_previewScene);
    finished->complete();
    if (m_scenesSwapped)
        m_scenesSwapped();
}

void SceneCompositor::setOverlayChannelSource(int channel, SourceId sourceId)
{
    if (!isOverlayChannel(channel))
        return;
    OverlayChannel& overlay = m_overlays[channel];
    // Must be tested before sourceId is overwritten. Going from one input straight to another
    // keeps the placement.
    if (overlay.sourceId == kNoSource && sourceId != kNoSource)
        placeOverlay(channel, sourceId);
    // Emptied at once even though the channel still fades; the renderer goes on drawing its last
    // frame until the fade is over.
    overlay.sourceId = sourceId;
    overlay.setVisible(sourceId != kNoSource, m_now());
}

void SceneCompositor::placeOverlay(int channel, SourceId sourceId)
{
    LayerTransform& transform = m_overlays[channel].transform;
    // A corner placement made earlier also counts as moved, so the channel keeps it for its next
    // input, whatever the category. Opacity is not considered.
    if (transform.x != 0.0f || transform.y != 0.0f || transform.scaleX != 1.0f || transform.scaleY != 1.0f)
        return;

    const auto source = m_sources.source(sourceId);
    const bool fullFrame = source && belongsFullFrame(source->category());
    if (!fullFrame) {
        transform.x = transform.y = kCornerPosition;
        transform.scaleX = transform.scaleY = kCornerScale;
    }
    Logger::get()->info("SceneCompositor: overlay placed channel={} source={} placement={}", channel, sourceId,
                        fullFrame ? "full frame" : "corner");
}

SourceId SceneCompositor::overlayChannelSource(int channel) const
{
    return isOverlayChannel(channel) ? m_overlays[channel].sourceId : kNoSource;
}

void SceneCompositor::setOverlayChannelVisible(int channel, bool visible)
{
    if (isOverlayChannel(channel))
        m_overlays[channel].setVisible(visible, m_now());
}

bool SceneCompositor::isOverlayChannelVisible(int channel) const
{
    return isOverlayChannel(channel) && m_overlays[channel].isVisible();
}

void SceneCompositor::setOverlayChannelTransform(int channel, const LayerTransform& transform)
{
    if (isOverlayChannel(channel))
        m_overlays[channel].transform = transform;
}

LayerTransform SceneCompositor::overlayChannelTransform(int channel) const
{
    return isOverlayChannel(channel) ? m_overlays[channel].transform : LayerTransform();
}

void SceneCompositor::registerEffect(int effectId, std::unique_ptr<IEffect> effect)
{
    // A null effect leaves the one registered under that id in place.
    if (effect)
        m_effects[effectId] = std::move(effect);
}

} // namespace sorvane
