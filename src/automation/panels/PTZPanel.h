/*
 * Declares the camera remote as a widget that owns its controller and hands it out by reference.
 * User input enters through the private slots, which act on the controller. The preset buttons
 * share one small record type that tells a click from a hold.
 */
#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace sorvane {

class JoystickWidget;
class PTZController;

/// The remote control of one PTZ camera: connection, joystick, zoom, speed, eight presets (click to recall, hold to
/// store), Home and STOP. It owns the controller that talks to the camera. GUI thread only.
class PTZPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPresetButtons = 8;
    // How long a preset button must be held before it stores the position instead of recalling it.
    static constexpr int kHoldToSaveMs = 800;

    explicit PTZPanel(QWidget* parent = nullptr);
    // Defined in the source file, because destroying the unique_ptr needs the complete
    // PTZController, which is only forward declared here.
    ~PTZPanel() override;

    // The reference is valid for as long as the panel lives.
    PTZController& controller() const { return *m_controller; }

private slots:
    void onConnectToggle();
    void onJoystickMoved(float panSpeed, float tiltSpeed);
    void onZoomSliderChanged(int value);
    void onZoomStop();
    void onPresetClicked(int index);
    void onPresetSave(int index);
    void onHomeClicked();
    void onConnectionChanged(bool connected);
    void onStopMovement();

private:
    // One preset button with its hold timer.
    struct Preset {
        QPushButton* button = nullptr;
        QTimer* holdTimer = nullptr;
        // True once the current press has saved, which keeps the release from recalling as well.
        bool saved = false;
    };

    void buildUi();
    QWidget* connectionGroup();
    QWidget* zoomGroup();
    QWidget* presetGroup();
    void updateConnectionUi(bool connected);
    void setStatus(const QString& text, const char* state);
    void zoomBy(float direction);
    void flash(QPushButton* button, const char* kind, int durationMs);
    float speedFactor() const;
    bool isConnected() const;

    std::unique_ptr<PTZController> m_controller;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QComboBox* m_protocol;
    QPushButton* m_connect;
    QLabel* m_status;
    JoystickWidget* m_joystick;
    QSlider* m_zoomSlider;
    QPushButton* m_zoomIn;
    QPushButton* m_zoomOut;
    QSlider* m_speed;
    QLabel* m_speedLabel;
    // Fixed in size, so that the button handlers can hold references to its elements.
    std::array<Preset, kPresetButtons> m_presets;
    QPushButton* m_home;
    QPushButton* m_stop;
};

} // namespace sorvane
