#pragma once

#include "engine/Scene.h"
#include "engine/transitions/StingerTransition.h"
#include "engine/transitions/TransitionType.h"
#include "sources/ISource.h"

#include <QObject>

#include <memory>
#include <string>

namespace sorvane {

class Engine;
class SceneCompositor;
class SourceRegistry;

/// The show: its inputs and scenes, what is on preview and what is on air. Every command ends here, whether it comes
/// from the mouse, the network, a script or a schedule. GUI thread only.
///
/// A command does nothing while the engine is not running, or when it names an input that does not exist.
class Production : public QObject {
    Q_OBJECT

public:
    static constexpr int kNoScene = -1;
    static constexpr int kDefaultTransitionMs = 500;

    explicit Production(Engine& engine) : m_engine(engine) {}

    /// Puts two blank scenes on preview and program. Call once, when the engine has started.
    void start();
    bool isRunning() const;
    SourceRegistry& registry() const;

    // Inputs

    /// Starts the input, registers it and shows it on preview, in a blank scene if one is free.
    void addSourceAsScene(const std::shared_ptr<ISource>& source);

    /// The same in a new scene, leaving the preview as it is.
    void addSourceOffPreview(const std::shared_ptr<ISource>& source);

    /// Takes the input out of the overlay channels, the mix and the registry, and stops it. Its scenes stay.
    void removeSource(SourceId id);

    /// Empty when no listed input has that number.
    std::shared_ptr<ISource> input(int inputNumber) const;

    // Scenes and tally

    const SceneList& scenes() const { return m_scenes; }
    std::shared_ptr<Scene> sceneAt(int index) const;
    /// The name a monitor shows for the scene at @p index: none for a scene whose inputs have all gone, which keeps
    /// the name of the input it was made for but shows nothing of it.
    std::string shownName(int index) const;
    int previewIndex() const { return m_previewIndex; }
    int programIndex() const { return m_programIndex; }

    /// For the snapshots, which write them and then call followCompositor().
    int* previewIndexSlot() { return &m_previewIndex; }
    int* programIndexSlot() { return &m_programIndex; }

    /// The first scene with a layer that shows the input, or kNoScene.
    int sceneForSource(SourceId id) const;

    /// The input on the scene's first layer, empty when there is none.
    std::shared_ptr<ISource> sourceForScene(int index) const;

    /// The number of that input, or -1 when it is not listed.
    int inputForScene(int index) const;

    /// Appends a scene that shows nothing but @p source, and returns its index.
    int appendScene(const ISource& source);

    /// An index outside the list is ignored.
    void setPreviewIndex(int index);

    /// Takes both indices from the scenes that the compositor shows. This happens by itself after every transition.
    void followCompositor();

    // Switching

    /// GO. Refused for a locked input and for the one on air.
    void sendToPreview(int inputNumber);

    /// The same for the quick input buttons, which ignore the lock.
    void selectQuickInput(int inputNumber);

    /// Puts the input straight on air, unless it is locked.
    void cutToInput(int inputNumber);

    void cut();

    /// Cut, and a value that names no kind, give a fade.
    void transition(TransitionType type, int durationMs, const StingerConfig& stinger = {});
    void fadeToBlack();

    /// Leaving 0 starts a transition of @p type, reaching 1 completes it, and coming back to 0 cancels it.
    void moveTBar(float position, TransitionType type);

    /// Shows the input on the overlay channel (0..7), or clears the channel when it shows that input already.
    void toggleOverlay(SourceId id, int channel);

signals:
    void sourceAdded(sorvane::SourceId id);
    void sourceRemoved(sorvane::SourceId id);

    /// The list of inputs, or a name or lock in it, has changed. Whoever changes one from outside emits this too.
    void inputsChanged();
    void tallyChanged();

    /// Likewise emitted by whoever binds or frees a channel directly in the compositor.
    void overlaysChanged();
    void manualTransitionCompleted();

private:
    SceneCompositor& compositor() const;
    void addBlankScene(const std::string& name);
    void registerSource(const std::shared_ptr<ISource>& source);
    void announceAdded(SourceId id);
    std::shared_ptr<Scene> newScene(std::string name) const;
    int findBlankScene() const;
    int sceneToTake(int inputNumber, const char* command) const;
    int adoptScene(const std::shared_ptr<Scene>& scene);

    Engine& m_engine;
    SceneList m_scenes;
    int m_previewIndex = kNoScene;
    int m_programIndex = kNoScene;
};

} // namespace sorvane
