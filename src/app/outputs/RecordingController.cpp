/*
 * Starts and stops the local outputs through the engine, hands each program frame on to them and
 * mirrors their state on the panel. Each recording start takes its settings from configFor() and
 * ends in reportStart(). The state is read from the engine whenever it is shown; only
 * m_multiRecording is remembered here, to tell a multi-recorder run from a plain recording on the
 * same recorder.
 */
#include "app/outputs/RecordingController.h"

#include "core/Logger.h"
#include "engine/SceneCompositor.h"
#include "output/OutputManager.h"
#include "output/panels/OutputPanel.h"
#include "output/recording/RecordingEngine.h"
#include "studio/Engine.h"
#include "studio/ProgramFeed.h"
#include "widgets/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace sorvane {
namespace {

constexpr const char* kMainPath = "recordings/output.mkv";
constexpr const char* kSecondPath = "recordings/output_secondary.mkv";
// Like the other paths, relative to the working directory; having no folder part, it needs no
// createFolderOf().
constexpr const char* kMultiRecorderPath = "multicorder_output.mkv";
constexpr const char* kPerInputFolder = "iso_recordings";

void createFolderOf(const char* path)
{
    // Makes missing parent folders as well, and succeeds if the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
}

} // namespace

RecordingController::RecordingController(Engine& engine, ProgramFeed& feed, OutputPanel& panel, QWidget& window)
    : m_engine(engine), m_panel(panel), m_window(window)
{
    connect(&feed, &ProgramFeed::frameReady, this, &RecordingController::onFrameReady);
}

void RecordingController::startRecording()
{
    // The order of the test matters: the recorder is asked only once the engine is known to run.
    if (!m_engine.isRunning() || m_engine.recording()->isRecording())
        return;
    createFolderOf(kMainPath);
    const RecordingConfig config = configFor(kMainPath);
    reportStart(m_engine.recording()->startRecording(config), config);
}

void RecordingController::stopRecording()
{
    if (!m_engine.isRunning() || !m_engine.recording()->isRecording())
        return;
    m_engine.recording()->stopRecording();
    Logger::get()->info("Recording stopped");
    showState();
}

void RecordingController::startSecondRecording()
{
    if (!m_engine.isRunning() || m_engine.recording()->isSecondRecording())
        return;
    createFolderOf(kSecondPath);
    const RecordingConfig config = configFor(kSecondPath);
    reportStart(m_engine.recording()->startSecondRecording(config), config);
}

void RecordingController::stopSecondRecording()
{
    if (!m_engine.isRunning() || !m_engine.recording()->isSecondRecording())
        return;
    m_engine.recording()->stopSecondRecording();
    Logger::get()->info("Second recording stopped");
    showState();
}

void RecordingController::toggleMultiRecorder()
{
    if (!m_engine.isRunning())
        return;
    // The multi-recorder occupies the main recorder, so the ordinary stop ends it, and showState()
    // then clears the flag once the recorder no longer reports a recording.
    if (m_multiRecording)
        return stopRecording();
    // Here the main recorder is busy with a plain recording, which must not be cut off or replaced
    // without the operator's doing.
    if (m_engine.recording()->isRecording())
        return prompt::information(&m_window, "MultiCorder", "Arrêtez d'abord l'enregistrement en cours.");

    RecordingConfig config = configFor(kMultiRecorderPath);
    config.isoEnabled = true;
    config.isoDirectory = kPerInputFolder;
    m_multiRecording = m_engine.recording()->startRecording(config);
    reportStart(m_multiRecording, config);
}

void RecordingController::startVirtualCamera()
{
    if (!m_engine.isRunning())
        return;
    // A failure is only logged, without a dialog; showState() runs either way, so the panel shows
    // what is really running.
    if (!m_engine.outputs()->startVirtualCamera(1920, 1080, 30))
        Logger::get()->error("Failed to start virtual camera");
    showState();
}

void RecordingController::stopVirtualCamera()
{
    if (!m_engine.isRunning())
        return;
    m_engine.outputs()->stopVirtualCamera();
    showState();
}

RecordingConfig RecordingController::configFor(const char* path) const
{
    // The size is read at each start, so a recording follows the compositor's output size of that
    // moment. Encoder fields not named here keep their defaults.
    const QSize size = m_engine.compositor()->outputSize();
    return {.outputPath = path, .encoder = {.width = size.width(), .height = size.height()}};
}

void RecordingController::reportStart(bool started, const RecordingConfig& config)
{
    // Comes before any warning, so the panel is already right when the dialog opens.
    showState();
    // The configured path is relative; the absolute one tells the operator where the file really
    // lies.
    const QString path = QFileInfo(QString::fromStdString(config.outputPath)).absoluteFilePath();
    if (started)
        return Logger::get()->info("Recording started: {}", path);
    Logger::get()->error("Failed to start recording to {}", path);
    prompt::warning(&m_window, "Enregistrement", QString("Impossible d'enregistrer dans :\n%1").arg(path));
}

void RecordingController::onFrameReady(const FramePtr& frame)
{
    m_engine.recording()->pushVideoFrame(frame, frame->sequence);
    m_engine.recording()->pushSecondVideoFrame(frame, frame->sequence);
    m_engine.outputs()->pushVirtualCameraFrame(frame);
    // Refreshing with every frame brings changes made elsewhere, or a recorder that ended by
    // itself, to the panel without a signal of their own.
    showState();
}

void RecordingController::showState()
{
    const RecordingEngine& recording = *m_engine.recording();
    // This can clear the flag but never set it. If the recording has ended by other means, the
    // next toggle starts a new one instead of trying to stop.
    m_multiRecording &= recording.isRecording();
    m_panel.setRecording(recording.isRecording());
    const RecordingEngine::TakeCount take = recording.mainTake();
    // A failure is still passed on after the recording has ended. After an end without one, the
    // panel is not given new figures.
    if (recording.isRecording() || !take.failure.empty())
        m_panel.setRecordingLoss(take.dropped, take.frames, QString::fromStdString(take.failure));
    m_panel.setSecondRecording(recording.isSecondRecording());
    m_panel.setVirtualCamera(m_engine.outputs()->isVirtualCameraRunning());
}

} // namespace sorvane
