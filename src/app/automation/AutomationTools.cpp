/*
 * Connects the automation tools to the production: scripts, the program grid and the playlist
 * dialog each end in calls that add a source, fill the preview or cut. The grid's scheduler exists
 * from construction, the script engine from engineStarted(), and the editor, playlist dialog and
 * PTZ dock from their first use, after which they are kept and shown again. m_playlist is the
 * playlist now registered as an input, and it is dropped when the production reports that input
 * removed.
 */
#include "app/automation/AutomationTools.h"

#include "app/Docks.h"
#include "automation/panels/PTZPanel.h"
#include "automation/panels/PlaylistDialog.h"
#include "automation/panels/ProgramGridDialog.h"
#include "automation/panels/ScriptEditor.h"
#include "automation/schedule/ProgramGridScheduler.h"
#include "automation/script/ScriptEngine.h"
#include "core/Logger.h"
#include "sources/MediaFileSource.h"
#include "sources/PlaylistSource.h"
#include "studio/Engine.h"
#include "studio/Production.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>

namespace sorvane {
namespace {

const QString kInputLine = "__INPUT__:";

} // namespace

AutomationTools::AutomationTools(Engine& engine, Production& production, QMainWindow& window,
                                 std::function<void()> buildEngine)
    : m_engine(engine),
      m_production(production),
      m_window(window),
      m_buildEngine(std::move(buildEngine)),
      m_scheduler(new ProgramGridScheduler(&window))
{
    connect(m_scheduler, &ProgramGridScheduler::slotTriggered, this, &AutomationTools::applyProgramGridSlot);
    connect(&m_production, &Production::sourceRemoved, this, [this](SourceId id) {
        // The dialog must not go on driving an input that the show has let go of.
        if (!m_playlist || m_playlist->id() != id)
            return;
        m_playlist.reset();
        if (m_playlistDialog)
            m_playlistDialog->setSource(nullptr);
    });
}

AutomationTools::~AutomationTools()
{
    // Before the engine goes: these hold its objects.
    delete m_playlistDialog;
    // The editor goes before the script engine it was given. Tools that were never opened are
    // still null, which delete accepts.
    delete m_scriptEditor;
    delete m_scriptEngine;
}

void AutomationTools::engineStarted()
{
    m_scriptEngine = new ScriptEngine(&m_window);
    m_scriptEngine->setEngines(&m_engine.registry(), m_engine.compositor(), m_engine.outputs(), &m_engine.audio(),
                               m_engine.recording());
    connect(m_scriptEngine, &ScriptEngine::outputLine, this, &AutomationTools::onScriptOutput);
}

// A script line "__INPUT__:3" sends input 3 to preview. Other output is ignored, and so is a
// number that does not parse or is below 1.
void AutomationTools::onScriptOutput(const QString& line)
{
    if (!line.startsWith(kInputLine))
        return;
    bool ok = false;
    const int input = line.mid(kInputLine.size()).toInt(&ok, 10);
    if (ok && input > 0)
        m_production.sendToPreview(input);
}

void AutomationTools::showScriptEditor()
{
    // Must come first: the editor is handed m_scriptEngine once, at its creation, and that pointer
    // is null until engineStarted() has run.
    m_buildEngine();
    if (!m_scriptEditor)
        m_scriptEditor = new ScriptEditor(m_scriptEngine, &m_window);
    bringToFront(*m_scriptEditor);
}

void AutomationTools::showProgramGrid()
{
    // A modal dialog on the stack. exec() runs its own event loop, so the scheduler can still fire
    // slots while the grid is open.
    ProgramGridDialog dialog(m_scheduler, &m_window);
    dialog.exec();
}

// The slot's action decides how its target is read: as a file path for Media, otherwise as an
// input number. A slot that falls due while the production is stopped is dropped here, not kept
// for later.
void AutomationTools::applyProgramGridSlot(const ProgramSlot& slot)
{
    if (!m_production.isRunning())
        return;
    if (slot.action == ProgramSlot::Media) {
        const QFileInfo file(slot.target);
        if (!file.isFile()) {
            Logger::get()->warn("ProgramGrid: slot '{}' media not found: {}", slot.label, slot.target);
            return;
        }
        auto media = std::make_shared<MediaFileSource>(m_engine.registry().nextId(), file.fileName().toStdString(),
                                                       slot.target.toStdString());
        media->setLoop(true);
        // Adding the source puts it on preview, and the cut that follows takes it to program, so
        // the order matters.
        m_production.addSourceAsScene(media);
        m_production.cut();
        return;
    }
    bool ok = false;
    const int input = slot.target.toInt(&ok, 10);
    // A target of "7" cuts to input 7, while "cam" or "0" is logged and leaves the program as it
    // is.
    if (!ok || input <= 0) {
        Logger::get()->warn("ProgramGrid: slot '{}' has invalid input '{}'", slot.label, slot.target);
        return;
    }
    m_production.cutToInput(input);
}

void AutomationTools::showPlaylist()
{
    if (!m_playlistDialog) {
        m_playlistDialog = new PlaylistDialog(
            [this](const std::shared_ptr<PlaylistSource>& prepared) { return registerPlaylist(prepared); }, &m_window);
        if (m_playlist)
            m_playlistDialog->setSource(m_playlist);
        connect(m_playlistDialog, &PlaylistDialog::playlistStarted, this,
                [this](const std::shared_ptr<PlaylistSource>& source) { m_playlist = source; });
    }
    bringToFront(*m_playlistDialog);
}

// Makes a new source with an id from the registry and copies the files, loop and shuffle settings
// into it, leaving the prepared one unchanged. The new source is filled before it joins the show,
// and it is returned so the dialog can work with the registered one. Keeping it in m_playlist lets
// the sourceRemoved handler recognise its id.
std::shared_ptr<PlaylistSource> AutomationTools::registerPlaylist(const std::shared_ptr<PlaylistSource>& prepared)
{
    auto playlist = std::make_shared<PlaylistSource>(m_engine.registry().nextId(), "PlayList");
    playlist->setFiles(prepared->files());
    playlist->setLoop(prepared->loop());
    playlist->setShuffle(prepared->shuffle());
    m_production.addSourceAsScene(playlist);
    m_playlist = playlist;
    Logger::get()->info("[MainWindow] PlayList registered id={} items={}", playlist->id(), playlist->count());
    return playlist;
}

// The first call creates the dock and shows it, and later calls switch it between hidden and
// shown. Hiding does not delete the panel, so it keeps its state.
void AutomationTools::togglePtzPanel()
{
    if (!m_ptzDock) {
        m_ptzDock = addFloatingDock(m_window, "PTZ Control", "ptzDock", new PTZPanel, Qt::AlignRight);
        return bringToFront(*m_ptzDock);
    }
    if (m_ptzDock->isVisible())
        m_ptzDock->hide();
    else
        bringToFront(*m_ptzDock);
}

} // namespace sorvane
