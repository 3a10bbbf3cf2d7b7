#include "app/MainView.h"

#include "app/Production.h"
#include "app/monitors/MonitorPanel.h"
#include "audio/mixer/AudioMixerPanel.h"
#include "output/OutputPanel.h"
#include "sources/MediaFileSource.h"
#include "ui/strip/InputStripPanel.h"
#include "ui/transitions/TransitionBar.h"
#include "widgets/Layout.h"

#include <QScreen>

#include <algorithm>

namespace sorvane {
namespace {

QString sceneName(const std::shared_ptr<Scene>& scene)
{
    return scene ? QString::fromStdString(scene->name()) : QString();
}

std::optional<MediaProgress> progressOf(const std::shared_ptr<ISource>& source)
{
    const auto* media = dynamic_cast<const MediaFileSource*>(source.get());
    if (!media)
        return std::nullopt;
    return MediaProgress{.positionMs = media->positionMs(), .durationMs = media->durationMs()};
}

} // namespace

MainView::MainView(const Production& production, QWidget* parent)
    : QWidget(parent),
      m_production(production),
      m_previewMonitor(new MonitorPanel(MonitorPanel::Bus::Preview)),
      m_programMonitor(new MonitorPanel(MonitorPanel::Bus::Program)),
      m_transitionBar(new TransitionBar),
      m_inputStrip(new InputStripPanel),
      m_audioMixer(new AudioMixerPanel),
      m_outputPanel(new OutputPanel)
{
    QLayout* monitors =
        row({grow(m_previewMonitor, 50), m_transitionBar, grow(m_programMonitor, 50)}, {.spacing = 2, .margins = 6});
    setLayout(column(
        {
            grow(monitors, 6),
            grow(m_inputStrip, 3),
            m_audioMixer,
            m_outputPanel,
        },
        {.spacing = 0, .margins = 0}));
    m_audioMixer->hide();
}

void MainView::toggleAudioMixer()
{
    constexpr int kInputStripHeaderHeight = 34;
    const bool opening = m_audioMixer->isHidden();
    const int frameHeight = window()->frameGeometry().height() - window()->height();
    const int shortfall = window()->minimumSizeHint().height() + frameHeight + m_audioMixer->minimumHeight() -
                          screen()->availableGeometry().height();

    const int stripHeight = m_inputStrip->minimumHeight() + m_heightLentToMixer;
    m_heightLentToMixer = opening ? std::clamp(shortfall, 0, stripHeight - kInputStripHeaderHeight) : 0;
    m_inputStrip->setMinimumHeight(stripHeight - m_heightLentToMixer);
    m_audioMixer->setVisible(opening);
}

void MainView::updateTally()
{
    const int preview = m_production.previewIndex();
    const int program = m_production.programIndex();
    m_previewMonitor->showSceneName(sceneName(m_production.sceneAt(preview)));
    m_programMonitor->showSceneName(sceneName(m_production.sceneAt(program)));

    const int previewInput = m_production.inputForScene(preview);
    m_inputStrip->setActiveInputs(previewInput, m_production.inputForScene(program));
    m_transitionBar->setSelectedInput(previewInput > 0 ? previewInput - 1 : -1);
}

void MainView::updateMediaProgress()
{
    m_previewMonitor->showProgress(progressOf(m_production.sourceForScene(m_production.previewIndex())));
    m_programMonitor->showProgress(progressOf(m_production.sourceForScene(m_production.programIndex())));
}

} // namespace sorvane
