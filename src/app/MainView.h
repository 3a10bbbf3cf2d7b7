#pragma once

#include <QWidget>

namespace sorvane {

class AudioMixerPanel;
class InputStripPanel;
class MonitorPanel;
class OutputPanel;
class Production;
class TransitionBar;

/// The middle of the main window: both monitors with the transition bar between them, the input strip, the audio
/// mixer and the output bar. It shows the production and commands nothing. GUI thread only.
class MainView : public QWidget {
    Q_OBJECT

public:
    explicit MainView(const Production& production, QWidget* parent = nullptr);

    MonitorPanel& previewMonitor() const { return *m_previewMonitor; }
    MonitorPanel& programMonitor() const { return *m_programMonitor; }
    TransitionBar& transitionBar() const { return *m_transitionBar; }
    InputStripPanel& inputStrip() const { return *m_inputStrip; }
    AudioMixerPanel& audioMixer() const { return *m_audioMixer; }
    OutputPanel& outputPanel() const { return *m_outputPanel; }

    /// On a screen too short for both, the mixer takes its room from the input cards.
    void toggleAudioMixer();

    void updateTally();
    void updateMediaProgress();

private:
    const Production& m_production;
    MonitorPanel* m_previewMonitor;
    MonitorPanel* m_programMonitor;
    TransitionBar* m_transitionBar;
    InputStripPanel* m_inputStrip;
    AudioMixerPanel* m_audioMixer;
    OutputPanel* m_outputPanel;
    int m_heightLentToMixer = 0;
};

} // namespace sorvane
