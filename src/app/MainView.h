#pragma once

#include <QWidget>

class QScrollArea;
class QSplitter;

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

    /// The mixer takes the room that the monitors can spare, and scrolls where that is less than its height; the input
    /// cards always keep theirs. The operator drags the bar above the mixer to share the room otherwise.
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
    QScrollArea* m_mixerArea;
    QSplitter* m_splitter;
    OutputPanel* m_outputPanel;
};

} // namespace sorvane
