#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <cstdint>

namespace sorvane {

/// The protocol setting of a camera. Only VISCA over IP carries camera commands.
enum class PTZProtocol { ViscaOverIp = 0, Onvif = 1, NdiPtz = 2 };

/// Pan/tilt drive payload: pan positive to the right, tilt positive upwards, magnitude 1 for full speed.
QByteArray buildViscaPanTilt(float pan, float tilt);

/// Zoom payload: positive towards tele, negative towards wide, 0 stops.
QByteArray buildViscaZoom(float speed);

/// Drives one PTZ camera with VISCA over IP: one command per UDP datagram behind an 8-byte header. Commands are sent
/// at once and never retried; the camera's replies only become signals. GUI thread only.
///
/// "Connected" means that the socket is bound. Whether the camera hears is told by sendFailed() and cameraSilent().
class PTZController : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultPort = 52381;
    static constexpr int kPresetCount = 16;
    static constexpr int kAnswerMs = 1000;

    explicit PTZController(QObject* parent = nullptr);

    /// A connected camera is told to stop first.
    ~PTZController() override;

    /// @p host must be a literal IPv4 or IPv6 address.
    bool connectToCamera(const QString& host, int port, int protocol);
    void disconnectFromCamera();
    bool isConnected() const { return m_connected; }

    void panTiltDrive(float pan, float tilt);
    void zoom(float speed);
    void stopAll();
    void home();

    /// Presets 0 to 15.
    void recallPreset(int index);
    void savePreset(int index);

signals:
    void connectionChanged(bool connected);
    void viscaAck();
    void viscaCompletion();
    void viscaError(uint8_t errorCode);

    /// A command could not leave this machine, for instance for want of a route to the camera.
    void sendFailed(const QString& reason);

    /// A VISCA command had no answer of any kind within kAnswerMs; the next answer ends the silence.
    void cameraSilent();
    void cameraAnswered();

private slots:
    void onReadyRead();
    void onHeartbeatTimer();
    void onAnswerMissing();

private:
    bool sendsVisca() const { return m_connected && m_protocol == int(PTZProtocol::ViscaOverIp); }
    bool presetInRange(int index) const;
    void sendCommand(const QByteArray& payload);

    QUdpSocket m_socket;
    QString m_host;
    QHostAddress m_address;
    int m_port = kDefaultPort;
    int m_protocol = int(PTZProtocol::ViscaOverIp);
    bool m_connected = false;
    QTimer m_heartbeat;
    QTimer m_answerDue;
    bool m_silent = false;
    uint32_t m_sequence = 1;
};

} // namespace sorvane
