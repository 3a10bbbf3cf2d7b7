#pragma once

#include "engine/Texture.h"

#include <QObject>
#include <QPointer>

class QDockWidget;
class QMainWindow;

namespace sorvane {

class Engine;
class MultiviewWidget;
class ProgramFeed;
class RenderLoop;
class ScopePanel;
class TelestratorTools;

/// The operator's aids that never reach the program picture: multiview, scopes, clocks and telestrator. Each is built
/// when it is first asked for, and fed while it is open. GUI thread only.
class MonitoringTools : public QObject {
    Q_OBJECT

public:
    /// The telestrator draws over @p programView.
    MonitoringTools(Engine& engine, RenderLoop& loop, ProgramFeed& feed, QMainWindow& window, QWidget& programView);
    ~MonitoringTools() override;

    void showMultiview();
    void showScopes();
    void showClocks();
    void toggleTelestrator();

private:
    void closeMultiview();
    void updateMultiview();

    Engine& m_engine;
    QMainWindow& m_window;
    QWidget& m_programView;

    Texture m_previewTexture;
    Texture m_programTexture;
    QPointer<MultiviewWidget> m_multiview; ///< Has no parent, and deletes itself when it is closed.

    // Children of the window.
    QDockWidget* m_scopeDock = nullptr;
    ScopePanel* m_scopes = nullptr;
    QDockWidget* m_clockDock = nullptr;
    TelestratorTools* m_telestratorTools = nullptr;
};

} // namespace sorvane
