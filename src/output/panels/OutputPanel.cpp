/*
 * Builds the bar of output buttons and turns clicks into request signals. A click changes no state
 * here: the owner acts on the request and reports back through the setters, such as setRecording()
 * or setStreamState(). The state lives in each button's "running" property, which decides whether
 * the next click asks for a start or a stop. The loss label beside the record button follows both
 * setRecording() and setRecordingLoss(), which meet in showRecordingLoss().
 */
#include "output/panels/OutputPanel.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace sorvane {
namespace {

constexpr int kBarHeight = 26;
constexpr int kIconSize = 18;
// The setters write the state and isRunning() reads it under this one name, so both must keep
// using it.
constexpr const char* kRunning = "running";
constexpr const char* kExternalTooltip = "Sortie externe (plein écran / NDI / SRT) — clic pour basculer";
constexpr const char* kStreamTooltip =
    "Diffusion en direct — clic pour démarrer/arrêter; clic droit pour choisir une destination";

bool isRunning(const QPushButton* output)
{
    // A button whose state was never set has no such property; the invalid QVariant reads as
    // false, so it counts as stopped.
    return output->property(kRunning).toBool();
}

// An empty tooltip brings back the resting one only when the output is stopped. While it runs, the
// text shown last is kept.
void showState(QPushButton* output, bool running, const QString& tooltip, const QString& restingTooltip)
{
    theme::setStyleState(output, kRunning, running);
    if (!tooltip.isEmpty())
        output->setToolTip(tooltip);
    else if (!running)
        output->setToolTip(restingTooltip);
}

QPushButton* flatButton(const QString& text, const char* name)
{
    QPushButton* result = button(text);
    // Not unique: every iconButton() is called "icon", so the name can select a style but not one
    // particular button.
    result->setObjectName(name);
    result->setFlat(true);
    // The space bar must not stop a recording because its button was the last one clicked.
    result->setFocusPolicy(Qt::NoFocus);
    return result;
}

QPushButton* iconButton(const QString& glyph)
{
    QPushButton* result = flatButton(glyph, "icon");
    result->setFixedSize(kIconSize, kIconSize);
    return result;
}

QFrame* separator()
{
    auto* line = new QFrame;
    line->setObjectName("separator");
    line->setFixedSize(1, kIconSize);
    return line;
}

} // namespace

OutputPanel::OutputPanel(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

void OutputPanel::setRecording(bool recording)
{
    theme::setStyleState(m_record, kRunning, recording);
    // Must be set before showRecordingLoss(), which reads it.
    m_recording = recording;
    showRecordingLoss();
}

// May be called for every frame, as it mostly returns early. With the same losses and failure,
// frame 61 changes nothing and frame 120 refreshes the count in the tooltips. A new loss changes
// the label's text and a new failure differs from m_recordFailure, so both show at once.
void OutputPanel::setRecordingLoss(int64_t dropped, int64_t frames, const QString& failure)
{
    const QString text = failure.isEmpty() ? QString("Perdues : %1").arg(dropped) : QString("Échec");
    // As a channel's status line, the count of frames moves on once a second.
    if (m_recordLoss->text() == text && failure == m_recordFailure && frames % 60 != 0)
        return;
    // Kept beyond the take, as showRecordingLoss() shows the label for as long as this is not
    // empty. Only a later call with an empty failure clears it.
    m_recordFailure = failure;
    m_recordLoss->setText(text);
    theme::setStyleState(m_recordLoss, "losing", dropped > 0 || !failure.isEmpty());
    const QString count = QString("%1 images, %2 perdues").arg(frames).arg(dropped);
    m_record->setToolTip(failure.isEmpty() ? QString("Enregistrement — %1").arg(count)
                                           : QString("Enregistrement en échec : %1 — %2").arg(failure, count));
    m_recordLoss->setToolTip(m_record->toolTip());
    showRecordingLoss();
}

void OutputPanel::showRecordingLoss()
{
    // A failed take stays in sight once it is stopped.
    const bool shown = m_recording || !m_recordFailure.isEmpty();
    m_recordLoss->setVisible(shown);
    if (!shown) {
        // Clearing the text also makes the next take's first report differ from it, so that report
        // is shown whatever its frame count.
        m_recordLoss->clear();
        m_record->setToolTip({});
    }
}

void OutputPanel::setSecondRecording(bool recording)
{
    theme::setStyleState(m_secondRecord, kRunning, recording);
}

void OutputPanel::setVirtualCamera(bool running)
{
    theme::setStyleState(m_virtualCamera, kRunning, running);
}

void OutputPanel::setExternalOutputState(bool open, const QString& tooltip)
{
    showState(m_external, open, tooltip, kExternalTooltip);
}

void OutputPanel::setStreamState(bool live, const QString& tooltip)
{
    showState(m_stream, live, tooltip, kStreamTooltip);
}

void OutputPanel::clickStream()
{
    // click() emits clicked() as the mouse does, so this passes through onStreamClicked() and
    // starts or stops by the current state. A disabled button ignores it.
    m_stream->click();
}

void OutputPanel::clickRecording()
{
    m_record->click();
}

void OutputPanel::buildUi()
{
    setObjectName("outputPanel");
    // Without this attribute, a plain QWidget subclass does not paint the background its style
    // sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::styleSheet("output-panel"));
    setFixedHeight(kBarHeight);

    m_record = switchButton("Enregistrer", "record", &OutputPanel::startRecordingRequested,
                            &OutputPanel::stopRecordingRequested);
    m_recordLoss = plainLabel();
    m_recordLoss->setObjectName("recordLoss");
    m_recordLoss->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wide enough for a long take's count in bold, so that the bar does not move as its digits grow.
    theme::setStyleState(m_recordLoss, "losing", true);
    m_recordLoss->ensurePolished();
    m_recordLoss->setFixedWidth(m_recordLoss->fontMetrics().horizontalAdvance("Perdues : 0000000"));
    theme::setStyleState(m_recordLoss, "losing", false);
    // A widget hidden explicitly stays hidden when its parent is shown, so the label waits for
    // showRecordingLoss().
    m_recordLoss->hide();
    m_secondRecord = switchButton("Enreg.2", "secondRecord", &OutputPanel::startSecondRecordingRequested,
                                  &OutputPanel::stopSecondRecordingRequested);
    m_secondRecord->setToolTip("Second Recorder — independent encoder/container");
    m_external = outputButton("Externe", "external", &OutputPanel::externalOutputToggleRequested);
    m_external->setToolTip(kExternalTooltip);
    m_virtualCamera = switchButton("VCam", "virtualCamera", &OutputPanel::startVirtualCameraRequested,
                                   &OutputPanel::stopVirtualCameraRequested);

    // No signal is passed here, because which request a click makes depends on the state and the
    // Shift key; onStreamClicked() decides.
    m_stream = outputButton("Courant ▾", "stream");
    m_stream->setToolTip("Diffusion en direct — clic pour démarrer/arrêter; clic sur ▾ pour choisir une destination");
    // With this policy a right click emits customContextMenuRequested(), which leads to the same
    // signal as a click with Shift.
    m_stream->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_stream, &QPushButton::clicked, this, &OutputPanel::onStreamClicked);
    connect(m_stream, &QWidget::customContextMenuRequested, this, &OutputPanel::streamDropdownRequested);

    // clang-format off
    setLayout(row({
        outputButton("+ Ajouter une entrée", "addInput", &OutputPanel::addInputRequested), gearButton(), separator(),
        m_record, m_recordLoss, gearButton(), m_secondRecord, gearButton(), separator(),
        gearButton(&OutputPanel::externalOutputSettingsRequested), m_external, separator(),
        m_virtualCamera, separator(),
        gearButton(&OutputPanel::streamSettingsRequested), m_stream, separator(),
        outputButton("MultiCorder", "multicorder", &OutputPanel::multicorderClicked), gearButton(),
        outputButton("PlayList", "playlist", &OutputPanel::playlistClicked),
        stretch(),
        separator(), gap(4), plainLabel("Revêtement"),
        iconButton("≡"), iconButton("▐"), iconButton("⊞"), iconButton("☐"), iconButton("L"),
    }, {.spacing = 2, .margins = Margins(6, 0, 6, 0)}));
    // clang-format on
}

QPushButton* OutputPanel::outputButton(const QString& text, const char* name, Signal clicked)
{
    QPushButton* result = flatButton(text, name);
    // Without a signal the button is still built, but nothing is connected to its click.
    if (clicked)
        connect(result, &QPushButton::clicked, this, clicked);
    return result;
}

QPushButton* OutputPanel::switchButton(const QString& text, const char* name, Signal start, Signal stop)
{
    QPushButton* result = flatButton(text, name);
    // The state is read at the moment of the click, not when the button is built. Until the owner
    // reports a change, a second click repeats the same request.
    connect(result, &QPushButton::clicked, this, [=, this] { emit(this->*(isRunning(result) ? stop : start))(); });
    return result;
}

QPushButton* OutputPanel::gearButton(Signal clicked)
{
    QPushButton* result = iconButton("⚙");
    if (clicked)
        connect(result, &QPushButton::clicked, this, clicked);
    return result;
}

void OutputPanel::onStreamClicked()
{
    // Shift comes first, so the destinations can be reached whether the stream runs or not,
    // without starting or stopping it. The keys are read from the keyboard, so a held Shift also
    // affects clickStream().
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
        emit streamDropdownRequested();
    else if (isRunning(m_stream))
        emit stopStreamRequested();
    else
        emit startStreamRequested();
}

} // namespace sorvane
