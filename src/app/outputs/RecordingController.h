#pragma once

#include "output/recording/RecordingConfig.h"
#include "sources/AVFrameBundle.h"

#include <QObject>

class QWidget;

namespace sorvane {

class Engine;
class OutputPanel;
class ProgramFeed;

/// The outputs that stay on this machine: both recorders, the multi-recorder and the virtual camera. It feeds them and
/// shows their state, whoever started them. Nothing happens unless the engine runs. GUI thread only.
class RecordingController : public QObject {
    Q_OBJECT

public:
    RecordingController(Engine& engine, ProgramFeed& feed, OutputPanel& panel, QWidget& window);

    // A stop does not hold up the show: the file is finished in the background.
    void startRecording();
    void stopRecording();
    void startSecondRecording();
    void stopSecondRecording();

    /// The multi-recorder is the main recorder with other settings, so only one of the two runs at a time.
    void toggleMultiRecorder();

    void startVirtualCamera();
    void stopVirtualCamera();

private:
    RecordingConfig configFor(const char* path) const;
    void reportStart(bool started, const RecordingConfig& config);
    void onFrameReady(const FramePtr& frame);
    void showState();

    Engine& m_engine;
    OutputPanel& m_panel;
    QWidget& m_window;
    bool m_multiRecording = false;
};

} // namespace sorvane
