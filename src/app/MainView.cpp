/*
 * Arranges the monitors, the input strip, the mixer and the output bar, and copies the
 * production's state into them when asked. The mixer sits in a scroll area that starts hidden and
 * shares a splitter with the panes above it. Names, tally and progress are read afresh from the
 * production at each update, so nothing is cached here.
 */
#include "app/MainView.h"

#include "app/monitors/MonitorPanel.h"
#include "audio/mixer/AudioMixerPanel.h"
#include "output/panels/OutputPanel.h"
#include "sources/MediaFileSource.h"
#include "studio/Production.h"
#include "ui/strip/InputStripPanel.h"
#include "ui/transitions/TransitionBar.h"
#include "widgets/Layout.h"

#include <QScrollArea>
#include <QSplitter>

#include <algorithm>

namespace sorvane {
namespace {

// The cast of a null pointer gives null, so an empty scene and a source that is not a media file
// both yield no progress.
std::optional<MediaProgress> progressOf(const std::shared_ptr<ISource>& source)
{
    const auto* media = dynamic_cast<const MediaFileSource*>(source.get());
    if (!media)
        return std::nullopt;
    return MediaProgress{.positionMs = media->positionMs(), .durationMs = media->durationMs()};
}

/// Enough of the mixer to show that it is there and that it scrolls.
constexpr int kLeastMixerHeight = 60;

} // namespace

MainView::MainView(const Production& production, QWidget* parent)
    : QWidget(parent),
      m_production(production),
      m_previewMonitor(new MonitorPanel(MonitorPanel::Bus::Preview)),
      m_programMonitor(new MonitorPanel(MonitorPanel::Bus::Program)),
      m_transitionBar(new TransitionBar),
      m_inputStrip(new InputStripPanel),
      m_audioMixer(new AudioMixerPanel),
      m_mixerArea(scrollPage(m_audioMixer)),
      m_splitter(new QSplitter(Qt::Vertical)),
      m_outputPanel(new OutputPanel)
{
    QLayout* monitors =
        row({grow(m_previewMonitor, 50), m_transitionBar, grow(m_programMonitor, 50)}, {.spacing = 2, .margins = 6});
    m_mixerArea->setMinimumHeight(kLeastMixerHeight);
    m_mixerArea->setMaximumHeight(m_audioMixer->maximumHeight());
    m_mixerArea->hide();

    m_splitter->addWidget(panel(column({grow(monitors, 6), grow(m_inputStrip, 3)}, {.spacing = 0, .margins = 0})));
    m_splitter->addWidget(m_mixerArea);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setChildrenCollapsible(false);
    setLayout(column({grow(m_splitter), m_outputPanel}, {.spacing = 0, .margins = 0}));
}

void MainView::toggleAudioMixer()
{
    // isHidden() tells whether the area itself was hidden, whatever the state of the window around
    // it, so the toggle also works before the window is shown.
    const bool opening = m_mixerArea->isHidden();
    m_mixerArea->setVisible(opening);
    if (!opening)
        return;
    // With a splitter 705 high, a handle of 5 and an upper pane that needs 500, room is 700 and
    // spare 200: the mixer gets 200, or its maximum if that is less. Were the upper pane to need
    // 680, spare would be 20 and the mixer would still ask for 60. The clamp requires a maximum of
    // at least 60.
    const int room = m_splitter->height() - m_splitter->handleWidth();
    const int spare = room - m_splitter->widget(0)->minimumSizeHint().height();
    const int mixer = std::clamp(spare, kLeastMixerHeight, m_mixerArea->maximumHeight());
    m_splitter->setSizes({room - mixer, mixer});
}

void MainView::updateTally()
{
    const int preview = m_production.previewIndex();
    const int program = m_production.programIndex();
    m_previewMonitor->showSceneName(QString::fromStdString(m_production.shownName(preview)));
    m_programMonitor->showSceneName(QString::fromStdString(m_production.shownName(program)));

    const int previewInput = m_production.inputForScene(preview);
    m_inputStrip->setActiveInputs(previewInput, m_production.inputForScene(program));
    // Inputs count from 1 and the bar's buttons from 0, so input 3 selects 2; a scene without an
    // input gives -1.
    m_transitionBar->setSelectedInput(previewInput > 0 ? previewInput - 1 : -1);
}

void MainView::updateMediaProgress()
{
    m_previewMonitor->showProgress(progressOf(m_production.sourceForScene(m_production.previewIndex())));
    m_programMonitor->showProgress(progressOf(m_production.sourceForScene(m_production.programIndex())));
}

} // namespace sorvane
