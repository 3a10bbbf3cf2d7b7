#include "app/monitors/MonitoringTools.h"

#include "app/Engine.h"
#include "app/ProgramFeed.h"
#include "app/RenderLoop.h"
#include "app/monitors/MultiviewWidget.h"
#include "app/monitors/ProductionClocksPanel.h"
#include "app/monitors/ScopePanel.h"
#include "app/monitors/TelestratorTools.h"
#include "app/monitors/TelestratorWidget.h"
#include "widgets/Layout.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QStyle>

namespace sorvane {
namespace {

constexpr uint64_t kTicksPerScopeUpdate = 6;
constexpr QSize kMultiviewSize{1280, 720};
constexpr QMargins kDockClearance{12, 0, 12, 56};

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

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

    loop.every(kTicksPerScopeUpdate, this, [this, &feed] {
        if (const FramePtr frame = feed.latestFrame(); frame && m_scopes)
            m_scopes->showFrame(*frame);
    });
}

MonitoringTools::~MonitoringTools()
{
    closeMultiview();
}

void MonitoringTools::showMultiview()
{
    if (!m_multiview) {
        m_multiview = new MultiviewWidget;
        m_multiview->setAttribute(Qt::WA_DeleteOnClose);
        m_multiview->setSources(&m_engine.registry(), m_engine.compositor());
        m_multiview->resize(kMultiviewSize);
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
        m_scopes = new ScopePanel;
        m_scopeDock = addFloatingDock("Scopes", "scopeDock", m_scopes, Qt::AlignRight);
    }
    bringToFront(*m_scopeDock);
}

void MonitoringTools::showClocks()
{
    if (!m_clockDock)
        m_clockDock = addFloatingDock("Production Clocks", "clockDock", new ProductionClocksPanel, Qt::AlignLeft);
    bringToFront(*m_clockDock);
}

QDockWidget* MonitoringTools::addFloatingDock(const QString& title, const QString& objectName, QWidget* content,
                                              Qt::Alignment side)
{
    auto* dock = new QDockWidget(title, &m_window);
    dock->setObjectName(objectName);
    dock->setWidget(content);
    // A project's layout may have been restored before this dock existed.
    if (!m_window.restoreDockWidget(dock)) {
        m_window.addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setFloating(true);
        dock->adjustSize();
        // In a corner, where it leaves the transition controls free.
        dock->setGeometry(QStyle::alignedRect(Qt::LeftToRight, side | Qt::AlignBottom, dock->size(),
                                              m_window.geometry() - kDockClearance));
    }
    return dock;
}

void MonitoringTools::toggleTelestrator()
{
    if (!m_telestratorTools) {
        auto* layer = new TelestratorWidget;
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
