#pragma once

#include "app/HotkeyActions.h"
#include "app/ProjectFiles.h"
#include "app/RemoteControl.h"
#include "app/ToolBarMenus.h"
#include "app/automation/AutomationTools.h"
#include "app/inputs/DesignerInputs.h"
#include "app/inputs/InputActions.h"
#include "app/inputs/InputDialogs.h"
#include "app/inputs/InputEditors.h"
#include "app/inputs/InputFactory.h"
#include "app/inputs/RemoteInputs.h"
#include "app/monitors/ExternalOutput.h"
#include "app/monitors/MonitoringTools.h"
#include "app/outputs/RecordingController.h"
#include "app/outputs/ReplayController.h"
#include "app/outputs/StreamingController.h"
#include "core/Time.h"
#include "studio/Engine.h"
#include "studio/Production.h"
#include "studio/ProgramFeed.h"
#include "studio/RenderLoop.h"
#include "titles/data/DataSourceManager.h"

#include <QMainWindow>
#include <QTimer>

namespace sorvane {

class MainToolBar;
class MainView;
class PerformanceBar;
class TitleSource;

/// The operator's window, and the switchboard of the program: it owns the collaborators and connects them, and leaves
/// the work to them. None of them knows this class. GUI thread only.
class MainWindow : public QMainWindow {
    Q_OBJECT
    Q_MOC_INCLUDE("titles/TitleSource.h")

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Builds the engine, unless that was tried before. The first render tick calls this.
    void initEngine();

    /// Stops every output and releases the graphics processor. The engine does not start again.
    void shutdownEngine();

    bool engineInitialised() const { return m_engine.isRunning(); }

    /// Makes the windows that take longer than a frame to make, so that they open at once when asked for during the
    /// show. For the program's start.
    void prepareWindows() { m_designerDesk.prepare(); }

    Engine& engine() { return m_engine; }
    Production& production() { return m_production; }
    ProgramFeed& programFeed() { return m_programFeed; }
    RenderLoop& renderLoop() { return m_renderLoop; }
    ExternalOutput& externalOutput() { return m_externalOutput; }
    StreamingController& streaming() { return m_streaming; }
    ProjectFiles& projectFiles() { return m_projectFiles; }
    HotkeyManager& hotkeys() { return m_hotkeys; }
    AutomationTools& automation() { return m_automation; }
    RemoteControl& remote() { return m_remote; }
    MainView& view() const { return *m_view; }

    // For the remote control. The start answers whether any channel runs afterwards; the stop asks no question.
    bool startStreamHook();
    void stopAllStreams();

public slots:
    void onShowInputSelect();
    void onInputGoClicked(int inputNumber);
    void onInputCutClicked(int inputNumber);
    void onInputGearClicked(int inputNumber);
    void onAddTitleSource();
    void showVirtualSetBrowser();
    void showTitleEditor(sorvane::TitleSource* title);
    void onAddDesignerTemplate();
    void showDesignerEditor(sorvane::SourceId sid);
    void onShowDataSources();
    void onAddWebPage() { m_remoteInputs.addWebPages(); }
    void onShowCallManager();
    void onShowLiveLAN() { m_remoteInputs.showLiveLan(); }
    void onShowScriptEditor() { m_automation.showScriptEditor(); }
    void onCutRequested();
    void onTransitionRequested(sorvane::TransitionType type, int durationMs);
    void onFtbRequested();
    void onTBarPositionChanged(float position);
    void onToggleFullscreen();
    void onToggleAudioMixer();
    void onShowMultiview();
    void onShowSettings();
    void onStartStream() { m_streaming.startStream(); }
    void onStopStream() { m_streaming.stopStream(); }
    void onShowStreamSettings() { m_streaming.showSettings(); }
    void onShowStreamChannelMenu();
    void onShowOutputSettings();
    void onStartRecording() { m_recording.startRecording(); }
    void onStopRecording() { m_recording.stopRecording(); }
    void onStartSecondRecording() { m_recording.startSecondRecording(); }
    void onStopSecondRecording() { m_recording.stopSecondRecording(); }
    void onStartVirtualCamera() { m_recording.startVirtualCamera(); }
    void onStopVirtualCamera() { m_recording.stopVirtualCamera(); }
    void onHotkeyTriggered(sorvane::HotkeyAction action) { m_hotkeyActions.run(action); }
    void onShowSnapshots() { m_projectFiles.showSnapshots(); }
    void onSnapshotSave(int slot) { m_projectFiles.saveSnapshot(slot); }
    void onSnapshotRestore(int slot) { m_projectFiles.restoreSnapshot(slot); }

signals:
    /// The process should end now, whatever other windows are open.
    void exitRequested(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildToolBar();
    void registerInputEditors();

    void connectSignals();
    void connectRenderLoop();
    void connectProduction();
    void connectTransitionBar();
    void connectInputStrip();
    void connectAudioMixer();
    void connectOutputPanel();
    void connectHotkeys();

    void onRenderTick();
    /// Rebuilds the strip and the mixer once the event loop is back, however many inputs came or went meanwhile.
    void scheduleInputsRefresh();
    void refreshMixerChannels();
    void setOutputSize(int width, int height);

    // Each member may use those above it, and is destroyed before them.
    Engine m_engine;
    Production m_production{m_engine};
    ProgramFeed m_programFeed;
    RenderLoop m_renderLoop{m_engine, m_programFeed};

    // Child widgets.
    MainView* m_view;
    MainToolBar* m_toolBar;
    PerformanceBar* m_performanceBar;

    StreamingController m_streaming;
    RecordingController m_recording;
    ReplayController m_replay{m_engine, m_programFeed, *this};
    MonitoringTools m_monitoringTools;
    ExternalOutput m_externalOutput{*this};
    ToolBarMenus m_toolBarMenus{m_externalOutput, *this};
    InputFactory m_inputFactory{m_production, *this};
    InputActions m_inputActions{m_production, m_engine.audio(), *this};
    InputEditors m_inputEditors;
    RemoteControl m_remote{m_engine, m_production, m_inputFactory, *this};
    InputDialogs m_inputDialogs{m_engine, m_production, *this};
    RemoteInputs m_remoteInputs{m_production, *this};
    DataSourceManager m_dataSources;
    HotkeyManager m_hotkeys;
    HotkeyActions m_hotkeyActions;
    ProjectFiles m_projectFiles{m_production, m_engine, m_hotkeys, *this};
    AutomationTools m_automation{m_engine, m_production, *this, [this] { initEngine(); }};
    DesignerDesk m_designerDesk{*this};

    QTimer m_renderTimer;
    TimePoint m_nextTick; ///< When the render timer is due.
    bool m_engineTried = false;
    bool m_inputsRefreshPending = false;
};

} // namespace sorvane
