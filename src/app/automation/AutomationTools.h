#pragma once

#include "automation/schedule/ProgramSlot.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QDockWidget;
class QMainWindow;

namespace sorvane {

class Engine;
class PlaylistDialog;
class PlaylistSource;
class ProgramGridScheduler;
class Production;
class ScriptEditor;
class ScriptEngine;

/// The automation of the show: scripts and their editor, the weekly program grid, the playlist dialog and the PTZ
/// camera panel. Every action they ask for ends in the production. GUI thread only.
class AutomationTools : public QObject {
    Q_OBJECT

public:
    /// @p buildEngine starts the engine when it has not been tried yet. The program grid starts checking at once.
    AutomationTools(Engine& engine, Production& production, QMainWindow& window, std::function<void()> buildEngine);
    ~AutomationTools() override;

    /// Creates the script engine. Call once, when the engine has started.
    void engineStarted();

    void showScriptEditor();
    void showProgramGrid();
    void showPlaylist();
    void togglePtzPanel();

    /// Carries out a slot of the grid that fell due.
    void applyProgramGridSlot(const ProgramSlot& slot);

    ProgramGridScheduler& scheduler() const { return *m_scheduler; }
    const std::shared_ptr<PlaylistSource>& playlist() const { return m_playlist; }

private:
    void onScriptOutput(const QString& line);
    std::shared_ptr<PlaylistSource> registerPlaylist(const std::shared_ptr<PlaylistSource>& prepared);

    Engine& m_engine;
    Production& m_production;
    QMainWindow& m_window;
    std::function<void()> m_buildEngine;

    ProgramGridScheduler* m_scheduler;
    ScriptEngine* m_scriptEngine = nullptr;
    ScriptEditor* m_scriptEditor = nullptr;
    PlaylistDialog* m_playlistDialog = nullptr;
    std::shared_ptr<PlaylistSource> m_playlist;
    QDockWidget* m_ptzDock = nullptr;
};

} // namespace sorvane
