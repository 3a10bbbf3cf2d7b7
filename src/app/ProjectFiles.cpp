/*
 * Carries out the file and snapshot commands and keeps the window's title in step with the
 * project. start() must come first: it gives the snapshots their context, creates the project, and
 * routes its source hooks to the input records and the production. Commands that replace many
 * inputs block the production's signals while they work, then call announceChanges() so that
 * listeners refresh once. Results come back through the project's signals, which set the title,
 * the status message and the log.
 */
#include "app/ProjectFiles.h"

#include "core/Logger.h"
#include "engine/SceneCompositor.h"
#include "project/panels/SnapshotPanel.h"
#include "project/panels/WindowHooks.h"
#include "studio/Engine.h"
#include "studio/Production.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStatusBar>

namespace sorvane {
namespace {

// Two UTF-16 units, the dot and a space; showModified() relies on that length when it cuts the
// mark off.
constexpr char kModifiedMark[] = "● ";
constexpr int kStatusMessageMs = 5000;
constexpr char kSaveTitle[] = "Sauvegarder le projet";

} // namespace

ProjectFiles::ProjectFiles(Production& production, Engine& engine, HotkeyManager& hotkeys, QMainWindow& window)
    : m_production(production), m_engine(engine), m_hotkeys(hotkeys), m_window(window), m_inputRecords(production)
{
}

ProjectFiles::~ProjectFiles() = default;

// Until this has run, newProject() and openProject() return silently, while both save commands
// warn that nothing was saved.
void ProjectFiles::start()
{
    m_snapshots.setContext({
        .registry = &m_engine.registry(),
        .scenes = &m_production.scenes(),
        .previewIndex = m_production.previewIndexSlot(),
        .programIndex = m_production.programIndexSlot(),
        .audio = &m_engine.audio(),
        .compositor = m_engine.compositor(),
        .onRestored = [this] { announceChanges(); },
    });

    m_project = std::make_unique<Project>(Project::Links{
        .window = windowHooks(m_window),
        .registry = &m_engine.registry(),
        .compositor = m_engine.compositor(),
        .hotkeys = &m_hotkeys,
    });
    // The hooks capture this object, which owns the project. m_project is declared after
    // m_inputRecords and so is destroyed before it.
    m_project->describeSourceHook = [this](SourceId id, ProjectData::SourceData& record) {
        m_inputRecords.describe(id, record);
    };
    m_project->restoreSourceHook = [this](const ProjectData::SourceData& record) {
        return m_inputRecords.restore(record);
    };
    m_project->removeSourceHook = [this](SourceId id) { m_production.removeSource(id); };
    connectProject();
}

void ProjectFiles::connectProject()
{
    connect(m_project.get(), &Project::projectSaved, this,
            [this](const QString& path) { showFile(path, "Projet enregistré", "saved"); });
    connect(m_project.get(), &Project::projectOpened, this,
            [this](const QString& path) { showFile(path, "Projet ouvert", "opened"); });
    connect(m_project.get(), &Project::modifiedChanged, this, &ProjectFiles::showModified);
}

void ProjectFiles::newProject()
{
    if (!m_project)
        return;
    // Inputs alone are reason enough to ask, even when the project has no unsaved change, because
    // going on removes them.
    const bool hasInputs = !m_engine.registry().listedSources().empty();
    if (m_project->isModified() || hasInputs) {
        const prompt::Message question{
            .icon = QMessageBox::Question,
            .title = "Nouveau projet",
            .text = "Les entrées et les overlays du projet en cours seront retirés. Continuer ?",
            .buttons = QMessageBox::Yes | QMessageBox::Cancel,
            .defaultButton = QMessageBox::Cancel,
        };
        if (prompt::ask(&m_window, question) != QMessageBox::Yes)
            return;
    }
    clearProduction();
    m_project->newProject();
    // Replaces the whole title, so the previous file name and any modified mark go with it.
    m_window.setWindowTitle("Sorvane");
    announceChanges();
}

void ProjectFiles::clearProduction()
{
    // Blocked signals are lost, not queued. The blocker ends with this function, and newProject()
    // announces the changes afterwards.
    const QSignalBlocker quiet(m_production);
    for (const std::shared_ptr<ISource>& source : m_engine.registry().listedSources())
        m_production.removeSource(source->id());
    SceneCompositor* compositor = m_engine.compositor();
    // Each overlay channel loses its transform as well as its source, so the next overlay does not
    // inherit an old placement.
    for (int channel = 0; channel < SceneCompositor::kOverlayChannelCount; ++channel) {
        compositor->setOverlayChannelSource(channel, kNoSource);
        compositor->setOverlayChannelTransform(channel, {});
    }
}

void ProjectFiles::openProject(const QString& path)
{
    if (!m_project)
        return;
    // An empty path means asking the operator; if the answer is empty too, nothing changes.
    const QString chosen = path.isEmpty() ? m_project->askForOpenPath() : path;
    if (chosen.isEmpty())
        return;
    {
        // The inner scope lifts the block before announceChanges(), whose signals would otherwise
        // be dropped.
        const QSignalBlocker quiet(m_production);
        m_project->openProject(chosen);
    }
    // Also after a failure: a transition may have ended while its message was shown.
    announceChanges();
}

void ProjectFiles::saveProject()
{
    if (!m_project || !m_project->saveProject())
        warnNotSaved();
}

void ProjectFiles::saveProjectAs()
{
    // Only Failed brings the warning; any other result passes silently.
    if (!m_project || m_project->saveAs() == Project::SaveResult::Failed)
        warnNotSaved();
}

void ProjectFiles::warnNotSaved()
{
    prompt::warning(&m_window, kSaveTitle, "Le projet n'a pas été enregistré.");
}

void ProjectFiles::showSnapshots()
{
    // The QPointer turns null if the panel is destroyed, and the next call then builds and
    // connects a new one.
    if (!m_snapshotPanel) {
        m_snapshotPanel = new SnapshotPanel(&m_snapshots, &m_window);
        connect(m_snapshotPanel, &SnapshotPanel::saveRequested, this, &ProjectFiles::saveSnapshot);
        connect(m_snapshotPanel, &SnapshotPanel::restoreRequested, this, &ProjectFiles::restoreSnapshot);
        // Opened once over the window; after that it stays where the operator puts it.
        m_snapshotPanel->adjustSize();
        // Centring depends on the panel's size, so adjustSize() comes first.
        centreOver(*m_snapshotPanel, m_window);
    }
    // Refreshed at each showing, since slots can also be saved without the panel.
    m_snapshotPanel->refreshAll();
    m_snapshotPanel->show();
    m_snapshotPanel->raise();
    m_snapshotPanel->activateWindow();
}

void ProjectFiles::saveSnapshot(int slot)
{
    if (m_snapshots.saveSlot(slot))
        Logger::get()->info("Snapshot saved to slot {}", slot);
}

void ProjectFiles::restoreSnapshot(int slot)
{
    // The running check comes first, so a stopped production never reaches restoreSlot().
    if (m_production.isRunning() && m_snapshots.restoreSlot(slot))
        Logger::get()->info("Snapshot restored from slot {}", slot);
}

/// The strip with its mute states, the mixer and the tally.
void ProjectFiles::announceChanges()
{
    // Qt signals are public, so they can be emitted here on the production's behalf and reach its
    // existing listeners.
    emit m_production.inputsChanged();
    emit m_production.overlaysChanged();
    m_production.followCompositor();
}

void ProjectFiles::showFile(const QString& path, const QString& event, const char* logWord)
{
    const QString name = QFileInfo(path).fileName();
    m_window.setWindowTitle(QString("Sorvane — %1").arg(name));
    m_window.statusBar()->showMessage(QString("%1 : %2").arg(event, name), kStatusMessageMs);
    Logger::get()->info("Project {}: {}", logWord, path);
}

void ProjectFiles::showModified(bool modified)
{
    // The title itself holds the state, so a repeated signal neither adds a second mark nor cuts
    // into the name. "● Sorvane" loses its first two characters and becomes "Sorvane".
    const QString title = m_window.windowTitle();
    const bool marked = title.startsWith(kModifiedMark);
    if (modified && !marked)
        m_window.setWindowTitle(kModifiedMark + title);
    else if (!modified && marked)
        m_window.setWindowTitle(title.mid(2));
}

} // namespace sorvane
