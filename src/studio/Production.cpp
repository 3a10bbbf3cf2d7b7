/*
 * Keeps a list of scenes in step with the inputs and with what the compositor shows as preview and
 * program. Adding an input registers it and gives it a blank scene or a new one; commands by input
 * number look up that input's scene, set it as preview and, for a cut, let the compositor swap.
 * The compositor's hook then leads to followCompositor(), which reads both indexes back. Scenes
 * are appended but not taken out here, so an index stays good. start() must come first, with the
 * engine already running.
 */
#include "studio/Production.h"

#include "core/Logger.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/transitions/TransitionFactory.h"
#include "engine/transitions/Transitions.h"
#include "sources/ColorSource.h"
#include "studio/Engine.h"

#include <algorithm>

namespace sorvane {
namespace {

constexpr char kBlankName[] = "Blank";

void showOnly(Scene& scene, SourceId id, std::string layerName)
{
    scene.clearLayers();
    scene.addLayer(std::make_shared<Layer>(id, std::move(layerName)));
}

} // namespace

void Production::start()
{
    addBlankScene("Scene 1");
    addBlankScene("Scene 2");
    compositor().setPreviewScene(m_scenes[0]);
    compositor().setProgramScene(m_scenes[1]);
    // The hook holds this object, so it must not be called once this object is gone. The call to
    // followCompositor() below takes over the first indexes, preview 0 and program 1.
    compositor().setScenesSwappedHook([this] { followCompositor(); });
    emit inputsChanged();
    followCompositor();
}

bool Production::isRunning() const
{
    return m_engine.isRunning();
}

SourceRegistry& Production::registry() const
{
    return m_engine.registry();
}

void Production::addSourceAsScene(const std::shared_ptr<ISource>& source)
{
    if (!isRunning())
        return;
    int index = findBlankScene();
    registerSource(source);

    const std::string name = source->info().name;
    // Right after start() the first input takes over scene 0, the preview. Scene 1 is on air, so a
    // second input finds no blank scene and is appended as index 2.
    if (index != kNoScene) {
        showOnly(*m_scenes[index], source->id(), name);
        m_scenes[index]->setName(name);
        Logger::get()->info("Replaced Blank scene #{} with '{}' (id={})", index + 1, name, source->id());
    } else {
        index = appendScene(*source);
        Logger::get()->info("Added source '{}' (id={}) as new scene #{}", name, source->id(), index + 1);
    }

    m_previewIndex = index;
    compositor().setPreviewScene(m_scenes[index]);
    announceAdded(source->id());
}

void Production::addSourceOffPreview(const std::shared_ptr<ISource>& source)
{
    if (!isRunning())
        return;
    registerSource(source);
    // The input gets a scene of its own even when a blank one is free, so that preview and program
    // stay as they are.
    appendScene(*source);
    announceAdded(source->id());
}

void Production::removeSource(SourceId id)
{
    // This reference keeps the source alive until the last log line, after the registry has let go
    // of it.
    const std::shared_ptr<ISource> source = registry().source(id);
    if (!isRunning() || !source)
        return;

    for (int channel = 0; channel < SceneCompositor::kOverlayChannelCount; ++channel) {
        if (compositor().overlayChannelSource(channel) == id)
            compositor().setOverlayChannelSource(channel, kNoSource);
    }
    // The input's scene stays in the list, so other indexes do not shift; shownName() returns
    // nothing for it if no other layer has a source.
    source->stop();
    m_engine.audio().removeSource(id);
    registry().removeSource(id);
    m_engine.chromaKeys()->remove(id);
    Logger::get()->info("Removed source '{}' (id={})", source->info().name, id);

    emit sourceRemoved(id);
    emit inputsChanged();
    emit tallyChanged();
}

std::shared_ptr<ISource> Production::input(int inputNumber) const
{
    return isRunning() ? registry().source(registry().idForInput(inputNumber)) : nullptr;
}

std::shared_ptr<Scene> Production::sceneAt(int index) const
{
    return index >= 0 && index < std::ssize(m_scenes) ? m_scenes[index] : nullptr;
}

std::string Production::shownName(int index) const
{
    const std::shared_ptr<Scene> scene = sceneAt(index);
    if (!scene)
        return {};
    // A scene without layers, such as the black one, keeps its name. One whose layers all point at
    // removed sources gets an empty one.
    const bool showsSomething =
        scene->layerCount() == 0 || std::ranges::any_of(scene->layers(), [this](const std::shared_ptr<Layer>& layer) {
            return registry().source(layer->sourceId) != nullptr;
        });
    return showsSomething ? scene->name() : std::string();
}

int Production::sceneForSource(SourceId id) const
{
    // When several scenes show the source, the first in the list is taken.
    const auto found =
        std::ranges::find_if(m_scenes, [id](const auto& scene) { return scene->layerShowing(id) != nullptr; });
    return found == m_scenes.end() ? kNoScene : int(found - m_scenes.begin());
}

std::shared_ptr<ISource> Production::sourceForScene(int index) const
{
    const std::shared_ptr<Scene> scene = sceneAt(index);
    const std::shared_ptr<Layer> layer = scene ? scene->layerAt(0) : nullptr;
    return layer ? registry().source(layer->sourceId) : nullptr;
}

int Production::inputForScene(int index) const
{
    const std::shared_ptr<ISource> source = sourceForScene(index);
    return source ? registry().inputNumber(source->id()) : -1;
}

int Production::appendScene(const ISource& source)
{
    const std::shared_ptr<Scene> scene = newScene(source.info().name);
    showOnly(*scene, source.id(), scene->name());
    return adoptScene(scene);
}

void Production::setPreviewIndex(int index)
{
    if (!isRunning() || !sceneAt(index))
        return;
    m_previewIndex = index;
    compositor().setPreviewScene(m_scenes[index]);
    emit tallyChanged();
}

void Production::followCompositor()
{
    if (!isRunning())
        return;
    // A scene that the compositor holds but the list lacks, such as that of fadeToBlack(), is
    // appended here and so gets an index.
    m_previewIndex = adoptScene(compositor().previewScene());
    m_programIndex = adoptScene(compositor().programScene());
    emit tallyChanged();
}

void Production::sendToPreview(int inputNumber)
{
    const int index = sceneToTake(inputNumber, "GO");
    if (index == kNoScene)
        return;
    if (index == m_programIndex) {
        Logger::get()->info("Input {} is already on PROGRAM — GO to preview ignored", inputNumber);
        return;
    }
    setPreviewIndex(index);
    Logger::get()->info("Input {} → scene index {} sent to preview", inputNumber, index);
}

void Production::selectQuickInput(int inputNumber)
{
    const int index = sceneForSource(registry().idForInput(inputNumber));
    // Unlike sendToPreview(), this does not ask about the lock. setPreviewIndex() ignores an index
    // that has no scene.
    if (index != m_programIndex)
        setPreviewIndex(index);
}

void Production::cutToInput(int inputNumber)
{
    const int index = sceneToTake(inputNumber, "Cut");
    if (index == kNoScene)
        return;
    // Finished later, the running transition would take the input to air, and the cut would take it off again.
    compositor().finishTransition();
    setPreviewIndex(index);
    cut();
    Logger::get()->info("Input {} → scene index {} cut to program", inputNumber, index);
}

void Production::cut()
{
    if (isRunning())
        compositor().executeTransition(std::make_unique<CutTransition>());
}

void Production::transition(TransitionType type, int durationMs, const StingerConfig& stinger)
{
    if (!isRunning())
        return;
    // A cut has its own command; asked for here, with a duration, it becomes a fade.
    const TransitionType kind = type == TransitionType::Cut ? TransitionType::Fade : type;
    compositor().executeTransition(makeTransition(kind, durationMs, stinger));
}

void Production::fadeToBlack()
{
    if (!isRunning())
        return;
    // Finished later, the running transition would put black on air, and the fade would lead away from it.
    compositor().finishTransition();
    // The scene is not in m_scenes yet; followCompositor() adopts it when it reads the scenes
    // back.
    compositor().setPreviewScene(newScene("Black"));
    transition(TransitionType::Fade, kDefaultTransitionMs);
}

void Production::moveTBar(float position, TransitionType type)
{
    if (!isRunning())
        return;
    // Back at the start, the bar calls off the running manual transition. At rest there, it begins
    // none.
    if (position <= 0.0f) {
        if (compositor().isManualTransitionActive())
            compositor().cancelManualTransition();
        return;
    }

    // The type counts only when the bar leaves the start. Positions 0.3, 0.7 and 1.2 begin one
    // transition, then move it to 0.3, 0.7 and 1.0.
    if (!compositor().isManualTransitionActive()) {
        const bool followsTheHand = type != TransitionType::Cut && type != TransitionType::Stinger;
        auto manual = makeTransition(followsTheHand ? type : TransitionType::Fade, kDefaultTransitionMs);
        manual->setCompletion([this] { emit manualTransitionCompleted(); });
        compositor().beginManualTransition(std::move(manual));
    }
    compositor().setManualTransitionPosition(std::min(position, 1.0f));
}

void Production::toggleOverlay(SourceId id, int channel)
{
    if (!isRunning() || !registry().source(id))
        return;
    // Another input on the channel is replaced; only the same one is switched off.
    const bool isShown = compositor().overlayChannelSource(channel) == id;
    compositor().setOverlayChannelSource(channel, isShown ? kNoSource : id);
    emit overlaysChanged();
}

SceneCompositor& Production::compositor() const
{
    // The pointer is null unless the engine runs, so isRunning() has to be checked before this is
    // called.
    return *m_engine.compositor();
}

void Production::addBlankScene(const std::string& name)
{
    constexpr QSize kSize = SceneCompositor::kDefaultOutputSize;
    const auto blank =
        std::make_shared<ColorSource>(registry().nextId(), kBlankName, kSize.width(), kSize.height(), Qt::black);
    // findBlankScene() knows a blank scene by this mark together with the name of its source.
    blank->setListed(false);
    registerSource(blank);

    m_scenes.push_back(newScene(name));
    showOnly(*m_scenes.back(), blank->id(), "Background");
}

void Production::registerSource(const std::shared_ptr<ISource>& source)
{
    // An input that fails to start is added all the same; its state tells.
    source->start();
    // The audio engine works on the same registry, so the source is entered there first. Sound is
    // optional, so the audio engine is told only when it runs.
    registry().addSource(source->id(), source);
    if (m_engine.audio().isRunning())
        m_engine.audio().addSource(source->id());
}

void Production::announceAdded(SourceId id)
{
    emit sourceAdded(id);
    emit inputsChanged();
    emit tallyChanged();
}

std::shared_ptr<Scene> Production::newScene(std::string name) const
{
    // Only makes the scene: the caller or adoptScene() puts it in the list.
    return std::make_shared<Scene>(SceneId(m_scenes.size() + 1), std::move(name));
}

/// The preview scene when it is blank, else the first blank one that is not on air.
int Production::findBlankScene() const
{
    const auto isFree = [this](int index) {
        const std::shared_ptr<ISource> source = sourceForScene(index);
        // An operator's input may bear the same name, and must keep its scene.
        return index != m_programIndex && source && !source->isListed() && source->name() == kBlankName;
    };
    if (isFree(m_previewIndex))
        return m_previewIndex;
    for (int index = 0; index < std::ssize(m_scenes); ++index) {
        if (isFree(index))
            return index;
    }
    return kNoScene;
}

/// The scene of an input that may be switched to; otherwise kNoScene, with the reason logged.
int Production::sceneToTake(int inputNumber, const char* command) const
{
    const std::shared_ptr<ISource> source = input(inputNumber);
    if (!source)
        return kNoScene;
    if (source->isLocked()) {
        Logger::get()->info("Input {} is locked — {} ignored", inputNumber, command);
        return kNoScene;
    }
    const int index = sceneForSource(source->id());
    if (index == kNoScene)
        Logger::get()->warn("Input {} (source {}) has no associated scene", inputNumber, source->id());
    return index;
}

/// The scene's index, after appending it to the list if it is new.
int Production::adoptScene(const std::shared_ptr<Scene>& scene)
{
    if (!scene)
        return kNoScene;
    // When the scene is not found, the search yields the list's size, which is the index it has
    // once appended: with three scenes, 3.
    const int index = int(std::ranges::find(m_scenes, scene) - m_scenes.begin());
    if (index == std::ssize(m_scenes))
        m_scenes.push_back(scene);
    return index;
}

} // namespace sorvane
