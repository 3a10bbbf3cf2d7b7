/*
 * Opens the operator's monitoring windows: multiview, scopes, clocks and telestrator. Each is
 * built when first asked for and brought to the front after that. The latest preview and program
 * textures are kept here even without a multiview, so that one opened later has pictures at once.
 * The multiview works on the engine's registry and compositor and is therefore destroyed when the
 * engine announces that it stops.
 */
#include "app/monitors/MonitoringTools.h"

#include "app/Docks.h"
#include "app/monitors/MultiviewWidget.h"
#include "app/monitors/ProductionClocksPanel.h"
#include "app/monitors/ScopePanel.h"
#include "app/monitors/TelestratorTools.h"
#include "app/monitors/TelestratorWidget.h"
#include "studio/Engine.h"
#include "studio/ProgramFeed.h"
#include "studio/RenderLoop.h"
#include "widgets/Layout.h"

#include <QDockWidget>
#include <QMainWindow>

namespace sorvane {
namespace {

constexpr uint64_t kTicksPerScopeUpdate = 6;
constexpr QSize kMultiviewSize{1280, 720};

} // namespace

MonitoringTools::MonitoringTools(Engine& engine, RenderLoop& loop, ProgramFeed& feed, QMainWindow& window,
                                 QWidget& programView)
    : m_engine(engine), m_window(window), m_programView(programView)
{
    connect(&loop, &RenderLoop::previewChanged, this, [this](const Texture& texture) {
        m_previewTexture = texture;
        updateMultiview();
    });
    connect(&loop, &RenderLoop::programChanged, this, [this](const Texture& texture) {
        m_programTexture = texture;
        updateMultiview();
    });
    connect(&engine, &Engine::stopping, this, &MonitoringTools::closeMultiview);

    // Registered once and run on every sixth tick, whether the scopes were ever opened or not,
    // hence the check of the panel. The feed is captured by reference and must outlive these
    // calls.
    loop.every(kTicksPerScopeUpdate, this, [this, &feed] {
        if (const FramePtr frame = feed.latestFrame(); frame && m_scopes)
            m_scopes->showFrame(*frame);
    });
}

MonitoringTools::~MonitoringTools()
{
    // The multiview is created without a parent, so it has to be deleted here.
    closeMultiview();
}

void MonitoringTools::showMultiview()
{
    if (!m_multiview) {
        m_multiview = new MultiviewWidget;
        // Closing the window destroys it, and the next request builds a new one. This relies on
        // m_multiview reading null once the widget is gone, as does closing it again after the
        // engine has stopped.
        m_multiview->setAttribute(Qt::WA_DeleteOnClose);
        m_multiview->setSources(&m_engine.registry(), m_engine.compositor());
        resizeWithinScreen(*m_multiview, kMultiviewSize);
        centreOver(*m_multiview, m_window);
        // Hands over the stored textures now instead of waiting for the next change.
        updateMultiview();
    }
    bringToFront(*m_multiview);
}

void MonitoringTools::closeMultiview()
{
    delete m_multiview;
}

void MonitoringTools::updateMultiview()
{
    if (!m_multiview)
        return;
    m_multiview->setTextures(m_previewTexture, m_programTexture);
    m_multiview->update();
}

void MonitoringTools::showScopes()
{
    if (!m_scopeDock) {
        // Panel and dock are made together; from here on the tick callback finds a panel to feed.
        m_scopes = new ScopePanel;
        m_scopeDock = addFloatingDock(m_window, "Scopes", "scopeDock", m_scopes, Qt::AlignRight);
    }
    bringToFront(*m_scopeDock);
}

void MonitoringTools::showClocks()
{
    if (!m_clockDock)
        m_clockDock =
            addFloatingDock(m_window, "Production Clocks", "clockDock", new ProductionClocksPanel, Qt::AlignLeft);
    bringToFront(*m_clockDock);
}

void MonitoringTools::toggleTelestrator()
{
    if (!m_telestratorTools) {
        auto* layer = new TelestratorWidget;
        // Without margins the drawing layer covers the whole program view. Qt refuses a second
        // layout on a widget, so the view must come without one and this step must run only once.
        m_programView.setLayout(column({layer}, {.margins = 0}));
        m_telestratorTools = new TelestratorTools(*layer, &m_window);
        // Below the picture, so that it covers nothing that the operator wants to draw on.
        m_telestratorTools->move(m_programView.mapToGlobal(m_programView.rect().bottomLeft() + QPoint(0, 12)));
    }
    if (m_telestratorTools->isVisible())
        m_telestratorTools->close();
    else
        bringToFront(*m_telestratorTools);
}

} // namespace sorvane
