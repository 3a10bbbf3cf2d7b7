#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;

namespace sorvane {

class Engine;
class ProgramFeed;

/// Feeds the instant replay with every second program frame, and gives it its panel. GUI thread only.
class ReplayController : public QObject {
    Q_OBJECT

public:
    ReplayController(Engine& engine, ProgramFeed& feed, QMainWindow& window);

    /// Does nothing unless the engine runs.
    void showPanel();

private:
    Engine& m_engine;
    QMainWindow& m_window;
    QDockWidget* m_dock = nullptr; ///< A child of the window.
};

} // namespace sorvane
