#pragma once

#include "app/Menus.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace sorvane {

class ExternalOutput;

/// What the four pop-up menus of the tool bar hold at this moment. GUI thread only.
class ToolBarMenus : public QObject {
    Q_OBJECT

public:
    ToolBarMenus(ExternalOutput& externalOutput, QWidget& window);

    /// Until this is called, the projects menu says that project files are unavailable.
    void setRecentProjectsProvider(std::function<QStringList()> provider) { m_recentProjects = std::move(provider); }

    MenuEntries recentProjectsMenu();
    MenuEntries scenePresetMenu();
    MenuEntries fullscreenOutputMenu();
    MenuEntries settingsMenu();

    void showAboutBox();

signals:
    /// An empty path asks the operator for a file.
    void openProjectRequested(const QString& path);
    void settingsRequested();
    void audioMixerToggled();

private:
    void saveScenePreset();

    ExternalOutput& m_externalOutput;
    QWidget& m_window;
    std::function<QStringList()> m_recentProjects;
};

} // namespace sorvane
