#pragma once

#include "project/ProjectData.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

namespace sorvane {

class HotkeyManager;
class MidiController;
class SceneCompositor;
class SourceRegistry;
class TriggerEngine;

/// The production's file: new, open, save, save as, the auto-save copy and the list of recent files. What it saves
/// of the inputs comes from the window's hooks, and what it opens goes back through them. GUI thread only.
///
/// Every pointer may be null, which leaves out what needs it. A failure leaves the path, the modified flag, the recent
/// files and the live production as they were.
class Project : public QObject {
    Q_OBJECT

public:
    /// What the project asks of the operator and of the window around it. An empty question counts as cancelled, an
    /// empty report leaves only the log line, and without the layout hooks the window's layout is not kept.
    struct WindowHooks {
        using FileQuestion = std::function<QString(const QString& title, const QString& start, const QString& filter)>;
        FileQuestion openFile;
        FileQuestion saveFile;
        std::function<bool(const QString& title, const QString& question)> confirm;
        std::function<void(const QString& title, const QString& text)> critical;
        std::function<QByteArray()> saveLayout;
        std::function<void(const QByteArray& layout)> restoreLayout;
    };

    struct Links {
        WindowHooks window;
        SourceRegistry* registry = nullptr;
        SceneCompositor* compositor = nullptr;
        TriggerEngine* triggers = nullptr;
        HotkeyManager* hotkeys = nullptr;
        MidiController* midi = nullptr;
    };

    enum class SaveResult { Saved, Cancelled, Failed };

    static constexpr int kDefaultAutoSaveMinutes = 5;
    static constexpr int kMostRecentFiles = 10;
    static constexpr char kSuffix[] = ".sorvane";

    Project(const Links& links, QObject* parent = nullptr);

    /// Fills in the kind and creation parameters of the input with that id.
    std::function<void(SourceId, ProjectData::SourceData&)> describeSourceHook;

    /// Re-creates a saved input under a new id, which it returns; kNoSource when it creates none.
    std::function<SourceId(const ProjectData::SourceData&)> restoreSourceHook;

    /// Takes an input out of the production altogether. Without it, opening only drops the input from the registry.
    std::function<void(SourceId)> removeSourceHook;

    /// Forgets the path and the rules. The inputs are the window's business.
    void newProject();

    /// An empty path asks the operator for one. True when a file was read and applied.
    bool openProject(const QString& path = {});

    /// Empty when the operator cancels.
    QString askForOpenPath() const;

    /// Save As when there is no path yet.
    bool saveProject();
    bool saveProjectAs() { return saveAs() == SaveResult::Saved; }
    SaveResult save();
    SaveResult saveAs();

    bool isModified() const { return m_modified; }
    const QString& currentPath() const { return m_path; }

    /// The file's name up to its first dot, or "Untitled".
    QString displayName() const;

    /// 0 or less stops the auto-save.
    void setAutoSaveInterval(int minutes);
    int autoSaveIntervalMs() const { return m_autoSave.isActive() ? m_autoSave.interval() : 0; }

    /// Newest first. Entries whose file is gone are dropped from the settings.
    static QStringList recentFiles();
    static void addRecentFile(const QString& path);

    /// Replaces the file whole, or leaves it as it was.
    static bool writeToDisk(const QString& path, const ProjectData& data);

    /// Tells the operator what went wrong.
    bool readFromDisk(const QString& path, ProjectData& data);

    static QJsonDocument toJsonDocument(const ProjectData& data) { return projectDocument(data); }
    static bool parseJsonDocument(const QJsonDocument& document, ProjectData& data)
    {
        return readProjectDocument(document, data);
    }

    ProjectData collectState() const;

    /// Replaces the listed inputs with the saved ones and sets the overlay channels, bindings and layout.
    void applyState(const ProjectData& data);

    /// Whether what would be saved now reads back whole. @p reread receives what was read.
    bool selfTestRoundTrip(ProjectData& reread) const;

    /// Where projects are proposed and looked for.
    static QString defaultFolder();

public slots:
    void markModified();
    void onAutoSave();

signals:
    void projectOpened(const QString& path);
    void projectSaved(const QString& path);
    void projectNewCreated();
    void modifiedChanged(bool modified);
    void autoSaveTriggered(const QString& path);

private:
    QString proposedPath() const;
    QString askForSavePath() const;
    void setSaved(const QString& path);
    void reportFailure(const QString& title, const QString& text) const;
    void restoreInputs(const ProjectData& data, std::map<SourceId, SourceId>& newIds);
    void restoreOverlays(const ProjectData& data, const std::map<SourceId, SourceId>* newIds);

    Links m_links;
    QString m_path;
    bool m_modified = false;
    int m_autoSaveMinutes = kDefaultAutoSaveMinutes;
    QTimer m_autoSave;
};

} // namespace sorvane
