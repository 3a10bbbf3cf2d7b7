#pragma once

#include "project/Project.h"
#include "project/SnapshotManager.h"
#include "studio/InputRecords.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMainWindow;

namespace sorvane {

class Engine;
class HotkeyManager;
class Production;
class SnapshotPanel;

/// The window's file commands, its title, and the snapshots with their panel. GUI thread only.
///
/// Opening a file, starting anew and restoring a snapshot each change many inputs at once; the input strip, the mixer
/// and the tally hear of it once, at the end.
class ProjectFiles : public QObject {
    Q_OBJECT

public:
    ProjectFiles(Production& production, Engine& engine, HotkeyManager& hotkeys, QMainWindow& window);
    ~ProjectFiles() override;

    /// Makes the project and hands the snapshots the live objects. Call once, when the engine runs.
    void start();

    /// Null until start().
    Project* project() const { return m_project.get(); }
    SnapshotManager& snapshots() { return m_snapshots; }
    InputRecords& inputRecords() { return m_inputRecords; }

    /// Asks first when there is anything to lose, then takes every input out.
    void newProject();
    void openProject(const QString& path = {});
    void saveProject();
    void saveProjectAs();

    void showSnapshots();
    void saveSnapshot(int slot);
    void restoreSnapshot(int slot);

private:
    void connectProject();
    void clearProduction();
    void announceChanges();
    void showFile(const QString& path, const QString& event, const char* logWord);
    void showModified(bool modified);
    void warnNotSaved();

    Production& m_production;
    Engine& m_engine;
    HotkeyManager& m_hotkeys;
    QMainWindow& m_window;
    InputRecords m_inputRecords;
    SnapshotManager m_snapshots;
    std::unique_ptr<Project> m_project;
    QPointer<SnapshotPanel> m_snapshotPanel;
};

} // namespace sorvane
