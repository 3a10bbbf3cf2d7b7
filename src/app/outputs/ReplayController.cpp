/*
 * Passes program frames to the engine's instant replay and connects the panel's controls to it.
 * Capturing goes on from construction, whether or not the panel has been opened.
 */
#include "app/outputs/ReplayController.h"

#include "app/Docks.h"
#include "output/panels/ReplayPanel.h"
#include "output/replay/InstantReplay.h"
#include "studio/Engine.h"
#include "studio/ProgramFeed.h"

#include <QDockWidget>

namespace sorvane {

ReplayController::ReplayController(Engine& engine, ProgramFeed& feed, QMainWindow& window)
    : m_engine(engine), m_window(window)
{
    connect(&feed, &ProgramFeed::frameReady, this, [this](const FramePtr& frame) {
        // Chosen by sequence number: 10 and 12 are captured, 11 is not. Each captured frame keeps
        // its own timestamp.
        if (frame->sequence % 2 == 0)
            m_engine.replay()->captureProgramFrame(*frame, frame->ptsUs);
    });
}

void ReplayController::showPanel()
{
    if (!m_engine.isRunning())
        return;
    // Panel, connections and dock are made at the first showing; later calls only bring the same
    // dock to the front.
    if (!m_dock) {
        InstantReplay* replay = m_engine.replay();
        auto* panel = new ReplayPanel;
        connect(panel, &ReplayPanel::playRequested, this, [replay] { replay->play(); });
        connect(panel, &ReplayPanel::pauseRequested, this, [replay] { replay->pause(); });
        connect(panel, &ReplayPanel::speedChanged, this, [replay](float speed) { replay->setSpeed(speed); });
        connect(panel, &ReplayPanel::markInSet, this, [replay] { replay->markIn(); });
        connect(panel, &ReplayPanel::markOutSet, this, [replay] { replay->markOut(); });
        m_dock = addFloatingDock(m_window, "Instant Replay", "replayDock", panel, Qt::AlignHCenter);
    }
    bringToFront(*m_dock);
}

} // namespace sorvane
