#pragma once

#include <QString>

#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;

namespace sorvane {

/// The thin bar of output buttons. It starts nothing itself: a click asks, and the setters report what happened,
/// so a button keeps asking for a start until its output is known to run. GUI thread only.
class OutputPanel : public QWidget {
    Q_OBJECT

public:
    explicit OutputPanel(QWidget* parent = nullptr);

    void setRecording(bool recording);

    /// What the main take lacks beside its button: @p dropped of its @p frames against the clock; or that it failed,
    /// which stays in sight after the take until the next one.
    void setRecordingLoss(int64_t dropped, int64_t frames, const QString& failure = {});
    void setSecondRecording(bool recording);
    void setVirtualCamera(bool running);

    // An empty tooltip keeps the current one while the output runs, and restores the usual one when it does not.
    void setExternalOutputState(bool open, const QString& tooltip = {});
    void setStreamState(bool live, const QString& tooltip = {});

    /// Do what a click on the stream or the main record button does, for their keys.
    void clickStream();
    void clickRecording();

signals:
    void startStreamRequested();
    void stopStreamRequested();
    void streamSettingsRequested();
    void streamDropdownRequested();
    void startRecordingRequested();
    void stopRecordingRequested();
    void startSecondRecordingRequested();
    void stopSecondRecordingRequested();
    void externalOutputToggleRequested();
    void externalOutputSettingsRequested();
    void addInputRequested();
    void multicorderClicked();
    void playlistClicked();
    void startVirtualCameraRequested();
    void stopVirtualCameraRequested();

private:
    using Signal = void (OutputPanel::*)();

    void buildUi();
    QPushButton* outputButton(const QString& text, const char* name, Signal clicked = nullptr);
    QPushButton* switchButton(const QString& text, const char* name, Signal start, Signal stop);
    QPushButton* gearButton(Signal clicked = nullptr);
    void onStreamClicked();
    void showRecordingLoss();

    QPushButton* m_record = nullptr;
    QLabel* m_recordLoss = nullptr;
    QString m_recordFailure;
    bool m_recording = false;
    QPushButton* m_secondRecord = nullptr;
    QPushButton* m_external = nullptr;
    QPushButton* m_virtualCamera = nullptr;
    QPushButton* m_stream = nullptr;
};

} // namespace sorvane
