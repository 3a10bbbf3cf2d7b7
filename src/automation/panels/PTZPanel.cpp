/*
 * Builds the camera remote and passes its input to a PTZController. Pan, tilt and zoom are scaled
 * by the speed slider on the way, and commands are dropped while there is no connection. Results
 * come back as controller signals, which set the status line and, when the connection changes,
 * decide which widgets can be used. The constructor builds the widgets first, since the later
 * steps and the signal handlers work on them.
 */
#include "automation/panels/PTZPanel.h"

#include "automation/panels/JoystickWidget.h"
#include "automation/ptz/PTZController.h"
#include "core/Logger.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

namespace sorvane {
namespace {

const QString kDefaultHost = "192.168.0.100";
// Both the slider's range to each side of its centre and the divisor in onZoomSliderChanged(), so
// that either end means the full set speed.
constexpr int kZoomSteps = 7;
constexpr int kRecallFlashMs = 200;
constexpr int kSaveFlashMs = 500;
constexpr int kControlHeight = 30;
constexpr int kZoomGroupWidth = 64;

QPushButton* tall(QPushButton* button)
{
    button->setFixedHeight(kControlHeight);
    return button;
}

} // namespace

PTZPanel::PTZPanel(QWidget* parent) : QWidget(parent), m_controller(std::make_unique<PTZController>())
{
    setAttribute(Qt::WA_StyledBackground);
    buildUi();
    // Puts the new widgets into the disconnected state, as the controller reports changes only
    // once its signals are connected below.
    updateConnectionUi(false);
    setStyleSheet(theme::styleSheet("ptz-panel"));
    connect(m_controller.get(), &PTZController::connectionChanged, this, &PTZPanel::onConnectionChanged);
    // The code is shown as two hex digits: 5 reads "Error: 0x05".
    connect(m_controller.get(), &PTZController::viscaError, this,
            [this](uint8_t code) { setStatus(QString("Error: 0x%1").arg(code, 2, 16, QChar('0')), "error"); });
    // Bound is not heard: a command that cannot leave, or a camera that stays silent, shows as an error.
    connect(m_controller.get(), &PTZController::sendFailed, this,
            [this](const QString& reason) { setStatus("Send failed: " + reason, "error"); });
    connect(m_controller.get(), &PTZController::cameraSilent, this,
            [this] { setStatus("No answer from the camera", "error"); });
    // Takes back the error text once the camera is heard again.
    connect(m_controller.get(), &PTZController::cameraAnswered, this, [this] { setStatus("Connected", "connected"); });
    Logger::get()->info("PTZPanel: created");
}

PTZPanel::~PTZPanel()
{
    // Disconnects while the whole panel still exists, so a connectionChanged sent from here finds
    // its widgets alive.
    m_controller->disconnectFromCamera();
}

void PTZPanel::buildUi()
{
    m_joystick = new JoystickWidget;
    m_joystick->setMinimumSize(110, 110);
    connect(m_joystick, &JoystickWidget::joystickMoved, this, &PTZPanel::onJoystickMoved);

    m_speed = slider(1, 100, 50);
    m_speed->setFixedHeight(20);
    m_speedLabel = plainLabel("50%");
    m_speedLabel->setFixedWidth(34);
    // Only the text follows the slider. A new speed reaches the camera with the next pan, tilt or
    // zoom command.
    connect(m_speed, &QSlider::valueChanged, m_speedLabel,
            [this](int value) { m_speedLabel->setText(QString("%1%").arg(value)); });

    m_home = tall(button("Home", this, &PTZPanel::onHomeClicked));
    m_stop = tall(button("STOP", this, &PTZPanel::onStopMovement));
    m_stop->setProperty("role", "stop");

    setLayout(column(
        {
            connectionGroup(),
            row({group("Pan / Tilt", column({aligned(m_joystick, Qt::AlignCenter)}, {.margins = Margins(6, 12, 6, 6)})),
                 zoomGroup()},
                {.spacing = 8}),
            row({plainLabel("Speed:"), m_speed, m_speedLabel}, {.spacing = 6}),
            presetGroup(),
            row({m_home, m_stop}, {.spacing = 6}),
            stretch(),
        },
        {.spacing = 8, .margins = Margins(8)}));
}

QWidget* PTZPanel::connectionGroup()
{
    m_host = new QLineEdit(kDefaultHost);
    m_host->setPlaceholderText("Camera IP address");
    m_port = spinBox({.min = 1, .max = 65535, .value = PTZController::kDefaultPort});
    m_protocol = new QComboBox;
    // Each entry carries its protocol number as data, which onConnectToggle() passes on. The
    // entries can therefore be reordered or renamed without changing what is sent.
    m_protocol->addItem("VISCA over IP", int(PTZProtocol::ViscaOverIp));
    m_protocol->addItem("ONVIF", int(PTZProtocol::Onvif));
    m_protocol->addItem("NDI PTZ", int(PTZProtocol::NdiPtz));
    m_connect = button("Connect", this, &PTZPanel::onConnectToggle);
    m_status = plainLabel("Disconnected");
    m_status->setObjectName("status");
    // A failure's reason is long: it takes more lines, not more width.
    m_status->setWordWrap(true);

    QFormLayout* layout = form({{"Host:", m_host}, {"Port:", m_port}, {"Protocol:", m_protocol}},
                               {.spacing = 4, .margins = Margins(8, 12, 8, 8)});
    layout->addRow("", m_connect);
    layout->addRow("", m_status);
    return group("Connection", layout);
}

// Two ways to zoom, both active only while held: the buttons run at a fixed share of the speed,
// and the slider springs back to its centre when let go.
QWidget* PTZPanel::zoomGroup()
{
    m_zoomIn = button("+");
    m_zoomOut = button("-");
    for (auto [button, direction] : {std::pair{m_zoomIn, 1.0f}, std::pair{m_zoomOut, -1.0f}}) {
        button->setFixedSize(30, 30);
        connect(button, &QPushButton::pressed, this, [this, direction = direction] { zoomBy(direction); });
        // Ends the zoom that the press began. Without it the camera would be left with the last
        // zoom command.
        connect(button, &QPushButton::released, this, [this] {
            if (isConnected())
                m_controller->zoom(0);
        });
    }
    m_zoomSlider = slider(-kZoomSteps, kZoomSteps, 0, Qt::Vertical);
    m_zoomSlider->setFixedHeight(80);
    m_zoomSlider->setTickPosition(QSlider::TicksBothSides);
    m_zoomSlider->setTickInterval(kZoomSteps);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &PTZPanel::onZoomSliderChanged);
    // Setting 0 already sends a stop through valueChanged, but only if the value changes. The
    // explicit stop covers a slider released at its centre.
    connect(m_zoomSlider, &QSlider::sliderReleased, this, [this] {
        m_zoomSlider->setValue(0);
        onZoomStop();
    });

    QVBoxLayout* layout = column({aligned(m_zoomIn, Qt::AlignHCenter), aligned(m_zoomSlider, Qt::AlignHCenter),
                                  aligned(m_zoomOut, Qt::AlignHCenter)},
                                 {.spacing = 4, .margins = Margins(6, 12, 6, 6)});
    // The slider, at index 1 between the buttons, takes the spare height.
    layout->setStretch(1, 1);
    QGroupBox* zoom = group("Zoom", layout);
    // Wide enough for its title, which the buttons alone would clip.
    zoom->setMinimumWidth(kZoomGroupWidth);
    return zoom;
}

// A press starts a timer, and what happens first decides the action. Released after 300 ms, the
// button recalls its preset; held past kHoldToSaveMs, it saves while still down, and the release
// then does nothing.
QWidget* PTZPanel::presetGroup()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 12, 6, 6);
    grid->setSpacing(4);
    for (int index = 0; index < kPresetButtons; ++index) {
        Preset& preset = m_presets[index];
        preset.button = tall(button(QString::number(index + 1)));
        preset.button->setProperty("role", "preset");
        preset.holdTimer = new QTimer(this);
        preset.holdTimer->setSingleShot(true);
        preset.holdTimer->setInterval(kHoldToSaveMs);
        // The reference stays valid because m_presets is a fixed array in the panel. The flag is
        // reset on each press, or a preset saved once could not be recalled afterwards.
        connect(preset.button, &QPushButton::pressed, this, [&preset] {
            preset.saved = false;
            preset.holdTimer->start();
        });
        connect(preset.holdTimer, &QTimer::timeout, this, [this, &preset, index] {
            // Set before the save so that the coming release is not taken for a click.
            preset.saved = true;
            onPresetSave(index);
        });
        connect(preset.button, &QPushButton::released, this, [this, &preset, index] {
            // Stopped first, so that a short click cannot turn into a save after the button is up.
            preset.holdTimer->stop();
            if (!preset.saved)
                onPresetClicked(index);
        });
        // Four to a row: index 5, labelled 6, goes to row 1, column 1.
        grid->addWidget(preset.button, index / 4, index % 4);
    }
    return group("Presets  (click = recall, hold = save)", grid);
}

bool PTZPanel::isConnected() const
{
    return m_controller->isConnected();
}

// From 0.01 to 1.0, as the slider runs from 1 to 100; it scales a movement but cannot stop it.
float PTZPanel::speedFactor() const
{
    return float(m_speed->value()) / 100.0f;
}

void PTZPanel::setStatus(const QString& text, const char* state)
{
    m_status->setText(text);
    // The state goes to the label as a style property, so the style sheet can choose its look by
    // connection state.
    theme::setStyleState(m_status, "state", state);
}

// One button for both directions. While connected it only asks for the disconnect, and the texts
// change when connectionChanged arrives.
void PTZPanel::onConnectToggle()
{
    if (isConnected())
        return m_controller->disconnectFromCamera();
    // Set before the call, so that a status reported during connectToCamera() is not overwritten
    // by this one.
    setStatus("Connecting...", "connecting");
    if (!m_controller->connectToCamera(m_host->text().trimmed(), m_port->value(), m_protocol->currentData().toInt()))
        setStatus("Failed to connect", "error");
}

void PTZPanel::onConnectionChanged(bool connected)
{
    updateConnectionUi(connected);
}

// The movement controls and presets work only while connected, the address fields only while not,
// so the fields keep showing the camera in use. The Connect button and the speed slider stay
// enabled in both states.
void PTZPanel::updateConnectionUi(bool connected)
{
    m_connect->setText(connected ? "Disconnect" : "Connect");
    setStatus(connected ? "Connected" : "Disconnected", connected ? "connected" : "disconnected");
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_joystick, m_zoomSlider, m_zoomIn, m_zoomOut, m_home, m_stop})
        control->setEnabled(connected);
    for (const Preset& preset : m_presets)
        preset.button->setEnabled(connected);
    for (QWidget* field : std::initializer_list<QWidget*>{m_host, m_port, m_protocol})
        field->setEnabled(!connected);
}

void PTZPanel::onJoystickMoved(float panSpeed, float tiltSpeed)
{
    // The joystick's zero vector on release passes through here too and becomes the stop command.
    if (isConnected())
        m_controller->panTiltDrive(panSpeed * speedFactor(), tiltSpeed * speedFactor());
}

void PTZPanel::zoomBy(float direction)
{
    // Half of the set speed, for finer steps than the slider allows at its ends: at 50% the +
    // button sends 0.25 and the - button -0.25.
    if (isConnected())
        m_controller->zoom(0.5f * direction * speedFactor());
}

void PTZPanel::onZoomSliderChanged(int value)
{
    // At 50%, step 7 sends 0.5 and step -7 sends -0.5.
    if (isConnected())
        m_controller->zoom(value == 0 ? 0.0f : speedFactor() * float(value) / kZoomSteps);
}

void PTZPanel::onZoomStop()
{
    if (isConnected())
        m_controller->zoom(0);
}

void PTZPanel::onPresetClicked(int index)
{
    if (!isConnected())
        return;
    // The controller counts presets from 0; the log and the button labels count from 1.
    m_controller->recallPreset(index);
    Logger::get()->info("PTZPanel: recall preset {}", index + 1);
    flash(m_presets[index].button, "recall", kRecallFlashMs);
}

void PTZPanel::onPresetSave(int index)
{
    if (!isConnected())
        return;
    m_controller->savePreset(index);
    Logger::get()->info("PTZPanel: saved preset {}", index + 1);
    flash(m_presets[index].button, "save", kSaveFlashMs);
}

// Marks a button for a moment as feedback. The button is the timer's context object, so the
// callback is dropped if the button is destroyed first.
void PTZPanel::flash(QPushButton* button, const char* kind, int durationMs)
{
    theme::setStyleState(button, "flash", kind);
    QTimer::singleShot(durationMs, button, [button] { theme::setStyleState(button, "flash", QVariant()); });
}

void PTZPanel::onHomeClicked()
{
    if (!isConnected())
        return;
    m_controller->home();
    Logger::get()->info("PTZPanel: go home");
}

void PTZPanel::onStopMovement()
{
    if (!isConnected())
        return;
    m_controller->stopAll();
    // Brings the slider back in line with the stopped camera. If it was off centre, this also
    // sends a zoom of 0 through onZoomSliderChanged().
    m_zoomSlider->setValue(0);
    Logger::get()->info("PTZPanel: stop all movement");
}

} // namespace sorvane
