/*
 * Assembles the main window and keeps the production running from a timer on the GUI thread. The
 * constructor builds the widgets and connects every signal before the engine exists; the first
 * tick then starts the engine, and each tick asks the render loop for one pass. The loop's signals
 * carry pictures to the monitors and the external output, and set the pace for thumbnails, meters
 * and media progress. Buttons, menus and hotkeys end in the same small slots, which hand the work
 * to the production or to a controller. Changes come back as the production's signals, which
 * refresh the cards and the tally.
 */
#include "app/MainWindow.h"

#include "app/MainToolBar.h"
#include "app/MainView.h"
#include "app/Menus.h"
#include "app/PerformanceBar.h"
#include "app/SettingsDialog.h"
#include "app/inputs/DesignerInputs.h"
#include "app/inputs/TickerAndClockEditors.h"
#include "app/inputs/TitleInputs.h"
#include "app/monitors/MonitorPanel.h"
#include "app/monitors/TextureGrabber.h"
#include "app/monitors/TextureView.h"
#include "app/outputs/OutputMenus.h"
#include "audio/mixer/AudioMixerPanel.h"
#include "core/Logger.h"
#include "designer/runtime/DesignerSource.h"
#include "engine/SceneCompositor.h"
#include "output/panels/OutputPanel.h"
#include "remote/HttpServer.h"
#include "sources/ClockSource.h"
#include "sources/TickerSource.h"
#include "titles/TitleSource.h"
#include "titles/editor/DataSourceDialog.h"
#include "ui/strip/InputStripPanel.h"
#include "ui/transitions/TransitionBar.h"
#include "virtualsets/VirtualSetSource.h"
#include "virtualsets/panels/VirtualSetBrowser.h"
#include "virtualsets/panels/VirtualSetPanel.h"
#include "widgets/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace sorvane {
namespace {

// Gives 62.5 ticks a second.
constexpr std::chrono::milliseconds kTickInterval{16};
// With ticks of 16 ms, all the thumbnails have had their turn after 80 ms.
constexpr uint64_t kTicksPerThumbnailRefresh = 5;
constexpr QSize kInitialSize{1366, 768};

} // namespace

// Members are initialised in the order of their declaration, not of this list. The view must
// therefore be declared ahead of the controllers that take its panels, and the production ahead of
// the hotkey actions. The command lambdas capture only the window and look up their targets when a
// key is pressed.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      m_view(new MainView(m_production)),
      m_toolBar(new MainToolBar),
      m_performanceBar(new PerformanceBar),
      m_streaming(m_engine, m_renderLoop, m_programFeed, m_view->outputPanel(), *this),
      m_recording(m_engine, m_programFeed, m_view->outputPanel(), *this),
      m_monitoringTools(m_engine, m_renderLoop, m_programFeed, *this, m_view->programMonitor().view()),
      m_hotkeyActions(m_production, m_engine.audio(),
                      {
                          .autoTransition =
                              [this] { onTransitionRequested(TransitionType::Fade, Production::kDefaultTransitionMs); },
                          .cut = [this] { onCutRequested(); },
                          .startStream = [this] { onStartStream(); },
                          .stopStream = [this] { onStopStream(); },
                          .startRecording = [this] { onStartRecording(); },
                          .stopRecording = [this] { onStopRecording(); },
                          .showMultiview = [this] { onShowMultiview(); },
                      })
{
    // The engine has not started during any of these steps, so what they connect must fetch engine
    // parts such as the compositor when a signal arrives, not now.
    buildLayout();
    buildMenus();
    buildToolBar();
    registerInputEditors();
    connectSignals();
    m_remoteInputs.forwardPreviewInput(m_view->previewMonitor().view());

    // Named, so that whoever watches the event loop can tell where a tick begins.
    m_renderTimer.setObjectName("renderTimer");
    // Qt's default coarse timers may be off by five percent, which would show as uneven motion.
    m_renderTimer.setTimerType(Qt::PreciseTimer);
    // Each tick starts the timer again with the wait that is left until its next slot, so a
    // repeating interval would work against onRenderTick().
    m_renderTimer.setSingleShot(true);
    m_nextTick = steadyNow() + kTickInterval;
    m_renderTimer.start(kTickInterval);
}

MainWindow::~MainWindow()
{
    // The destructor's body runs before any member or child widget is destroyed, so the engine
    // goes down while the view and the controllers that refer to it still exist.
    shutdownEngine();
    Logger::get()->info("MainWindow destroyed");
}

void MainWindow::initEngine()
{
    // Every tick calls this, and so does the call manager, but only the first call gets past here.
    // The flag is set before the work, so a tick that arrives while start-up is under way, from
    // behind a message box for instance, does not begin it again. A failed start is not tried a
    // second time either.
    if (std::exchange(m_engineTried, true))
        return;
    if (!m_engine.start()) {
        Logger::get()->critical("Failed to initialise the OpenGL back end");
        prompt::critical(this, "Fatal Error", "Sorvane cannot start: OpenGL 3.3 is required.");
        // The end of the program is only requested here; the event loop goes on until whoever
        // receives the signal acts on it.
        emit exitRequested(EXIT_FAILURE);
        return;
    }

    // The panels get their pointers only after a successful start, and the production, the remote
    // control, the automation and the project files start after that, in this order.
    m_view->inputStrip().setEngine(&m_engine.registry(), m_engine.compositor(), &m_engine.audio());
    m_view->audioMixer().setEngine(&m_engine.audio());
    m_production.start();
    m_remote.start();
    // The remote control has to be started first, because it provides the HTTP server that is told
    // the call port. If either server is absent, no port is passed on and start-up continues.
    if (const std::optional<quint16> callPort = m_remoteInputs.startCallServer(RemoteControl::kHttpPort);
        callPort && m_remote.httpServer())
        m_remote.httpServer()->setCallPort(*callPort);
    m_automation.engineStarted();
    m_projectFiles.start();
    m_toolBarMenus.setRecentProjectsProvider(&Project::recentFiles);

    Logger::get()->info("Engine initialised successfully");
}

void MainWindow::shutdownEngine()
{
    // The timer stops first, so that no further tick reaches an engine that is going down. The
    // external output, which reads its picture back with the engine, closes while the engine is
    // still there. The strip then drops the pointers that initEngine() gave it.
    m_renderTimer.stop();
    m_externalOutput.close();
    m_engine.shutdown();
    m_view->inputStrip().setEngine(nullptr, nullptr, nullptr);
}

bool MainWindow::startStreamHook()
{
    onStartStream();
    // The answer is the state once onStartStream() has returned, so it is also true when a stream
    // was already running.
    return m_streaming.isStreaming();
}

void MainWindow::stopAllStreams()
{
    m_streaming.stopAllStreams();
    Logger::get()->info("debug/stopStream: all streams stopped");
}

void MainWindow::onShowInputSelect()
{
    m_inputFactory.showInputSelect();
}

void MainWindow::onInputGoClicked(int inputNumber)
{
    m_production.sendToPreview(inputNumber);
}

void MainWindow::onInputCutClicked(int inputNumber)
{
    m_production.cutToInput(inputNumber);
}

void MainWindow::onInputGearClicked(int inputNumber)
{
    // The editor is picked by the input's type from those that registerInputEditors() added.
    m_inputEditors.open(m_production.input(inputNumber));
}

void MainWindow::onAddTitleSource()
{
    addTitleInput(m_production, this);
}

void MainWindow::showVirtualSetBrowser()
{
    // Checked before the browser opens, so that nobody picks a set that could not be added. An
    // empty folder adds nothing.
    if (!m_production.isRunning())
        return;
    if (const QString folder = VirtualSetBrowser::chooseSet(this); !folder.isEmpty())
        m_inputFactory.addVirtualSet(folder, InputFactory::SetPicker::Browser);
}

void MainWindow::showTitleEditor(TitleSource* title)
{
    if (title)
        editTitleInput(*title, this);
}

void MainWindow::onAddDesignerTemplate()
{
    addDesignerInput(m_production, m_designerDesk);
}

void MainWindow::showDesignerEditor(SourceId sid)
{
    editDesignerInput(m_production, sid, m_designerDesk);
}

void MainWindow::onShowDataSources()
{
    // The dialog is a temporary, which lasts until exec() returns.
    DataSourceDialog(&m_dataSources, this).exec();
}

void MainWindow::onShowCallManager()
{
    // Makes sure of an attempt to start the engine even if the manager is asked for before the
    // first tick; later it does nothing.
    initEngine();
    m_remoteInputs.showCallManager();
}

void MainWindow::onCutRequested()
{
    m_production.cut();
}

void MainWindow::onTransitionRequested(TransitionType type, int durationMs)
{
    const TransitionBar& bar = m_view->transitionBar();
    // The stinger's path and swap point go along with every type, including the plain fade that
    // the hotkey asks for, and are read at this moment, so the bar's current settings apply.
    m_production.transition(type, durationMs, {.path = bar.stingerPath(), .swapPoint = bar.stingerSwapPoint()});
}

void MainWindow::onFtbRequested()
{
    m_production.fadeToBlack();
}

void MainWindow::onTBarPositionChanged(float position)
{
    // The type is read again at each move, so changing the selection in the middle of a drag is
    // passed on with the next position.
    m_production.moveTBar(position, m_view->transitionBar().currentType());
}

void MainWindow::onToggleFullscreen()
{
    m_externalOutput.toggle();
}

void MainWindow::onToggleAudioMixer()
{
    m_view->toggleAudioMixer();
}

void MainWindow::onShowMultiview()
{
    m_monitoringTools.showMultiview();
}

void MainWindow::onShowSettings()
{
    SettingsDialog dialog(this);
    // The dialog lives on the stack, and its connection ends with it.
    connect(&dialog, &SettingsDialog::resolutionChanged, this, &MainWindow::setOutputSize);
    dialog.exec();
}

void MainWindow::onShowStreamChannelMenu()
{
    runOutputMenu(streamChannelMenu(m_streaming), *this);
}

void MainWindow::onShowOutputSettings()
{
    runOutputMenu(externalOutputMenu(m_externalOutput, m_streaming), *this);
}

void MainWindow::setOutputSize(int width, int height)
{
    // The compositor is dereferenced next, so a size chosen without a running engine is dropped,
    // not kept for later.
    if (!m_engine.isRunning())
        return;
    m_engine.compositor()->setOutputSize(width, height);
    m_performanceBar->showOutputSize({width, height});
    Logger::get()->info("Output resolution changed to {}x{}", width, height);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The Exit entry of the File menu calls close() and so arrives here too: both ways of leaving
    // emit the same request.
    event->accept();
    emit exitRequested(EXIT_SUCCESS);
}

void MainWindow::buildLayout()
{
    setWindowTitle("Sorvane");
    // The window becomes the parent of the view, the tool bar and the status bar through these
    // calls, and deletes them with itself; until then they have no owner.
    setCentralWidget(m_view);
    addToolBar(m_toolBar);
    setStatusBar(m_performanceBar);
    resize(kInitialSize);
}

void MainWindow::buildMenus()
{
    // Captured by the lambdas below as a pointer to a member, which is valid for as long as the
    // window and its menus are.
    ProjectFiles* projects = &m_projectFiles;
    const MenuEntries file{
        {"&New Project", [projects] { projects->newProject(); }, "Ctrl+N"},
        {"&Open Project...", [projects] { projects->openProject(); }, "Ctrl+O"},
        {"&Save Project", [projects] { projects->saveProject(); }, "Ctrl+S"},
        {"Save Project &As...", [projects] { projects->saveProjectAs(); }, "Ctrl+Shift+S"},
        kSeparator,
        {"E&xit", [this] { close(); }},
    };
    const MenuEntries sources{
        {"Add &Input...", [this] { onShowInputSelect(); }, "Ctrl+Shift+N"},
        kSeparator,
        {"Add &Ticker", [this] { m_inputFactory.addTicker(); }},
        {"Add &Clock", [this] { m_inputFactory.addClock(); }},
        {"Add &Virtual Set...", [this] { showVirtualSetBrowser(); }},
        {"Add &Designer Template...", [this] { onAddDesignerTemplate(); }, "Ctrl+Shift+D"},
        {"Add &Web Page...", [this] { onAddWebPage(); }},
    };
    const MenuEntries view{
        {"&Fullscreen Output", [this] { onToggleFullscreen(); }, "F11"},
        {"&Multiview", [this] { onShowMultiview(); }, "Ctrl+M"},
        {"&Scopes", [this] { m_monitoringTools.showScopes(); }},
        {"Production &Clocks", [this] { m_monitoringTools.showClocks(); }},
        {"Instant &Replay", [this] { m_replay.showPanel(); }},
    };
    // F2 goes through the transition bar's quickPlay(), whereas the AutoTransition hotkey requests
    // a fade of the default length whatever the bar shows.
    const MenuEntries tools{
        {"&Cut", [this] { onCutRequested(); }, "F1"},
        {"&Auto Transition", [this] { m_view->transitionBar().quickPlay(); }, "F2"},
        kSeparator,
        {"T&elestrator", [this] { m_monitoringTools.toggleTelestrator(); }},
        {"Settin&gs...", [this] { onShowSettings(); }},
        {"&Data Sources...", [this] { onShowDataSources(); }},
        {"&Snapshots", [this] { onShowSnapshots(); }, "Ctrl+Shift+A"},
        kSeparator,
        {"&Script Editor...", [this] { onShowScriptEditor(); }, "Ctrl+Shift+E"},
        {"&Grille des programmes…", [this] { m_automation.showProgramGrid(); }, "Ctrl+G"},
        {"&PTZ Control", [this] { m_automation.togglePtzPanel(); }},
        kSeparator,
        {"G&uest Calls...", [this] { onShowCallManager(); }},
        {"&LiveLAN...", [this] { onShowLiveLAN(); }},
    };
    const MenuEntries help{
        {"&About Sorvane", [this] { m_toolBarMenus.showAboutBox(); }},
    };

    addEntries(*menuBar()->addMenu("&File"), file);
    addEntries(*menuBar()->addMenu("&Sources"), sources);
    addEntries(*menuBar()->addMenu("&View"), view);
    addEntries(*menuBar()->addMenu("&Tools"), tools);
    addEntries(*menuBar()->addMenu("&Help"), help);
}

void MainWindow::buildToolBar()
{
    m_toolBar->addPopupButton("Ouvert ▼", [this] { return m_toolBarMenus.recentProjectsMenu(); });
    m_toolBar->addPopupButton("registrer sc ▼", [this] { return m_toolBarMenus.scenePresetMenu(); });
    m_toolBar->addPopupButton("Plein écran ▼", [this] { return m_toolBarMenus.fullscreenOutputMenu(); });
    m_toolBar->addPopupButton("Paramètres ▼", [this] { return m_toolBarMenus.settingsMenu(); });
    connect(&m_toolBarMenus, &ToolBarMenus::settingsRequested, this, &MainWindow::onShowSettings);
    connect(&m_toolBarMenus, &ToolBarMenus::openProjectRequested, &m_projectFiles, &ProjectFiles::openProject);
}

void MainWindow::registerInputEditors()
{
    m_inputEditors.add<TickerSource>([this](TickerSource& ticker) { showTickerEditor(ticker, this); });
    m_inputEditors.add<ClockSource>([this](ClockSource& clock) { showClockEditor(clock, this); });
    m_inputEditors.add<TitleSource>([this](TitleSource& title) { showTitleEditor(&title); });
    // The panel is modal and ends before the lambda returns, so the reference to the set is not
    // kept past the call.
    m_inputEditors.add<VirtualSetSource>(
        [this](VirtualSetSource& set) { VirtualSetPanel(&set, &m_engine.registry(), this).exec(); });
    // The designer's editor takes the input's id where the others take the source itself.
    m_inputEditors.add<designer::DesignerSource>(
        [this](designer::DesignerSource& input) { showDesignerEditor(input.id()); });
    m_inputFactory.setDesignerOpener([this] { onAddDesignerTemplate(); });
    m_inputEditors.setGeneralEditor([this](ISource& source) { m_inputDialogs.editProperties(source); });
}

void MainWindow::connectSignals()
{
    connectRenderLoop();
    connectProduction();
    connectTransitionBar();
    connectInputStrip();
    connectAudioMixer();
    connectOutputPanel();
    connectHotkeys();
}

void MainWindow::connectHotkeys()
{
    m_hotkeys.registerGlobalHotkeys();
    // Qt removes a native event filter from the application when the filter object is destroyed,
    // so there is no matching call in the destructor.
    qApp->installNativeEventFilter(&m_hotkeys);
    connect(&m_hotkeys, &HotkeyManager::hotkeyTriggered, this, &MainWindow::onHotkeyTriggered);
}

void MainWindow::connectRenderLoop()
{
    RenderLoop* loop = &m_renderLoop;
    connect(&m_renderTimer, &QTimer::timeout, this, &MainWindow::onRenderTick);
    // Preview and program often show one picture, which the two monitors then scale once.
    const auto monitorCopies = std::make_shared<ScaledCopies>();
    for (MonitorPanel* monitor : {&m_view->previewMonitor(), &m_view->programMonitor()})
        monitor->view().readBackWith(m_engine, monitorCopies);
    // The external output takes no part in the copies that the two monitors share.
    m_externalOutput.readBackWith(m_engine);
    connect(loop, &RenderLoop::previewChanged, &m_view->previewMonitor().view(), &TextureView::showTexture);
    connect(loop, &RenderLoop::programChanged, &m_view->programMonitor().view(), &TextureView::showTexture);
    connect(loop, &RenderLoop::programChanged, &m_externalOutput, &ExternalOutput::showTexture);
    connect(loop, &RenderLoop::ticked, m_view, &MainView::updateMediaProgress);
    connect(loop, &RenderLoop::statisticsUpdated, m_performanceBar, &PerformanceBar::showStatistics);
    // Each tick does its share of the cards, so that none pays for all of them.
    connect(loop, &RenderLoop::ticked, this, [this](uint64_t tick) {
        // Tick 12 gives 12 % 5 = 2, so it refreshes share 2 of the shares 0 to 4, and tick 15
        // starts over with share 0.
        m_view->inputStrip().updateThumbnails(tick % kTicksPerThumbnailRefresh, kTicksPerThumbnailRefresh);
    });
}

void MainWindow::connectProduction()
{
    InputStripPanel* strip = &m_view->inputStrip();
    // A change of inputs is gathered up and handled later, while the tally and the overlay marks
    // follow their signals directly.
    connect(&m_production, &Production::inputsChanged, this, &MainWindow::scheduleInputsRefresh);
    connect(&m_production, &Production::tallyChanged, m_view, &MainView::updateTally);
    // The compositor is asked for at each signal, since it has not been started when this
    // connection is made.
    connect(&m_production, &Production::overlaysChanged, strip,
            [this, strip] { strip->updateOverlayIndicators(m_engine.compositor()); });
}

void MainWindow::connectTransitionBar()
{
    TransitionBar* bar = &m_view->transitionBar();
    connect(bar, &TransitionBar::transitionRequested, this, &MainWindow::onTransitionRequested);
    connect(bar, &TransitionBar::cutRequested, this, &MainWindow::onCutRequested);
    connect(bar, &TransitionBar::ftbRequested, this, &MainWindow::onFtbRequested);
    connect(bar, &TransitionBar::tbarPositionChanged, this, &MainWindow::onTBarPositionChanged);
    // Turns the bar's index into an input number, the reverse of what MainView::updateTally()
    // does: button 0 is input 1.
    connect(bar, &TransitionBar::inputSelected, this, [this](int index) { m_production.selectQuickInput(index + 1); });
    // Once a transition made by hand is complete, the bar goes back to its rest position, ready
    // for the next one.
    connect(&m_production, &Production::manualTransitionCompleted, bar, &TransitionBar::resetTBar);
}

void MainWindow::connectInputStrip()
{
    InputStripPanel* strip = &m_view->inputStrip();
    InputActions* actions = &m_inputActions;
    connect(strip, &InputStripPanel::inputGoClicked, this, &MainWindow::onInputGoClicked);
    connect(strip, &InputStripPanel::inputCutClicked, this, &MainWindow::onInputCutClicked);
    connect(strip, &InputStripPanel::inputGearClicked, this, &MainWindow::onInputGearClicked);
    connect(strip, &InputStripPanel::inputCloseClicked, actions, &InputActions::removeInput);
    connect(strip, &InputStripPanel::inputOverlayClicked, actions, &InputActions::onInputOverlayClicked);
    connect(strip, &InputStripPanel::inputPlayClicked, actions, &InputActions::onInputPlayClicked);
    connect(strip, &InputStripPanel::inputLoopToggled, actions, &InputActions::onInputLoopToggled);
    connect(strip, &InputStripPanel::inputAudioClicked, actions, &InputActions::onInputAudioClicked);
    connect(strip, &InputStripPanel::inputMonitorClicked, actions, &InputActions::onInputMonitorClicked);
    connect(strip, &InputStripPanel::inputLockToggled, actions, &InputActions::onInputLockToggled);
    connect(strip, &InputStripPanel::inputContextActionRequested, actions, &InputActions::onInputContextAction);
    connect(actions, &InputActions::muteChanged, strip, &InputStripPanel::setInputMuted);
    // One signal feeds another here: a request for properties leaves the strip as a click on the
    // gear and so opens the same editor through onInputGearClicked().
    connect(actions, &InputActions::propertiesRequested, strip, &InputStripPanel::inputGearClicked);
    connect(actions, &InputActions::overlayPositionRequested, &m_inputDialogs, &InputDialogs::positionOverlay);
    connect(strip, &InputStripPanel::inputOverlayContextMenuRequested, &m_inputDialogs,
            &InputDialogs::positionOverlayChannel);
    connect(&m_inputDialogs, &InputDialogs::muteChanged, strip, &InputStripPanel::setInputMuted);
}

void MainWindow::connectAudioMixer()
{
    AudioMixerPanel* mixer = &m_view->audioMixer();
    connect(&m_view->inputStrip(), &InputStripPanel::audioMixerToggled, this, &MainWindow::onToggleAudioMixer);
    connect(&m_toolBarMenus, &ToolBarMenus::audioMixerToggled, this, &MainWindow::onToggleAudioMixer);
    connect(&m_renderLoop, &RenderLoop::ticked, mixer,
            [this, mixer] { mixer->updateMeters(m_engine.audio().levels()); });
}

void MainWindow::scheduleInputsRefresh()
{
    // Guests come and go by the dozen within one pass of the event loop, and each would rebuild every card and strip.
    if (std::exchange(m_inputsRefreshPending, true))
        return;
    // The queued call runs after control has returned to the event loop, so forty changes in a row
    // lead to one rebuild. With the window as its context, the call is discarded if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a change which the rebuild itself sets off
            // schedules another pass and is not lost.
            m_inputsRefreshPending = false;
            m_view->inputStrip().rebuild();
            refreshMixerChannels();
        },
        Qt::QueuedConnection);
}

void MainWindow::refreshMixerChannels()
{
    // The whole list is built anew in the registry's order, so inputs that have gone drop out
    // without being tracked.
    AudioMixerPanel::Channels channels;
    for (const auto& [id, source] : m_engine.registry())
        channels.emplace_back(id, source->displayName());
    m_view->audioMixer().setChannels(channels);
}

void MainWindow::connectOutputPanel()
{
    OutputPanel* panel = &m_view->outputPanel();
    connect(panel, &OutputPanel::addInputRequested, this, &MainWindow::onShowInputSelect);
    connect(panel, &OutputPanel::externalOutputToggleRequested, this, &MainWindow::onToggleFullscreen);
    connect(panel, &OutputPanel::externalOutputSettingsRequested, this, &MainWindow::onShowOutputSettings);
    connect(panel, &OutputPanel::startStreamRequested, this, &MainWindow::onStartStream);
    connect(panel, &OutputPanel::stopStreamRequested, this, &MainWindow::onStopStream);
    connect(panel, &OutputPanel::streamSettingsRequested, this, &MainWindow::onShowStreamSettings);
    connect(panel, &OutputPanel::streamDropdownRequested, this, &MainWindow::onShowStreamChannelMenu);
    connect(panel, &OutputPanel::startRecordingRequested, this, &MainWindow::onStartRecording);
    connect(panel, &OutputPanel::stopRecordingRequested, this, &MainWindow::onStopRecording);
    connect(panel, &OutputPanel::startSecondRecordingRequested, this, &MainWindow::onStartSecondRecording);
    connect(panel, &OutputPanel::stopSecondRecordingRequested, this, &MainWindow::onStopSecondRecording);
    connect(panel, &OutputPanel::startVirtualCameraRequested, this, &MainWindow::onStartVirtualCamera);
    connect(panel, &OutputPanel::stopVirtualCameraRequested, this, &MainWindow::onStopVirtualCamera);
    connect(panel, &OutputPanel::multicorderClicked, &m_recording, &RecordingController::toggleMultiRecorder);
    connect(panel, &OutputPanel::playlistClicked, &m_automation, &AutomationTools::showPlaylist);
    // The keys press the buttons, so that they ask what a click asks.
    addKeys(*this, {
                       {"Start / Stop Stream", [panel] { panel->clickStream(); }, "Ctrl+T"},
                       {"Start / Stop Record", [panel] { panel->clickRecording(); }, "Ctrl+R"},
                   });
    // Both indicators follow the controllers' own signals and not the clicks, so they are also
    // right when a key, a menu or a remote command made the change.
    connect(&m_streaming, &StreamingController::streamingChanged, m_toolBar, &MainToolBar::setLive);
    connect(&m_externalOutput, &ExternalOutput::openChanged, panel,
            [panel](bool open) { panel->setExternalOutputState(open); });
}

void MainWindow::onRenderTick()
{
    // The ticks keep to a grid of 16 ms. Counted from each tick instead, as a repeating timer counts once it fires a
    // whole interval late, every late tick would put all the ticks after it back for good.
    const TimePoint now = steadyNow();
    // If the last slot was at 100 ms and this tick comes at 103, the next slot is 116 and the wait
    // 13 ms.
    m_nextTick = nextSlot(m_nextTick, now, kTickInterval);
    // Rounded up, because the timer takes whole milliseconds and rounding down would fire ahead of
    // the slot: 12.4 ms becomes 13. Starting the timer before the work makes the time that
    // rendering takes part of the wait, not an addition to it.
    m_renderTimer.start(std::chrono::ceil<std::chrono::milliseconds>(m_nextTick - now));

    // Started from a tick and not from the constructor, so the engine comes up once the event loop
    // is running and exitRequested can be connected beforehand.
    initEngine();
    m_renderLoop.tick();
}

} // namespace sorvane
