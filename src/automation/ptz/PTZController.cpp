/*
 * Turns camera movements into VISCA byte strings and sends each as one UDP datagram behind a
 * header with its length and a running number. The public commands pass the sendsVisca() check and
 * meet in sendCommand(), the one place that writes to the socket; before a successful
 * connectToCamera() they are dropped. Sending starts the answer timer, and a datagram from the
 * camera stops it in onReadyRead(). The two sides share m_silent, so that the loss of the camera
 * and its return are each announced once.
 */
#include "automation/ptz/PTZController.h"

#include "core/Logger.h"

#include <QNetworkDatagram>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvane {
namespace {

constexpr int kHeartbeatMs = 15000;
constexpr int kMaxPanSpeed = 24;
constexpr int kMaxTiltSpeed = 20;
constexpr int kMaxZoomSpeed = 7;
// The 8 header bytes and two payload bytes, so that index 9, which tells the kind of reply,
// exists.
constexpr int kReplyMinimumSize = 10;

const QByteArray kCommandType = QByteArray::fromHex("0100");
const QByteArray kReplyType = QByteArray::fromHex("0111");
const QByteArray kPanTiltStop = QByteArray::fromHex("8101060103030303FF");
const QByteArray kHome = QByteArray::fromHex("81010604FF");
const QByteArray kHeartbeat = QByteArray::fromHex("883001FF");

enum class PresetOperation : char { Save = 0x01, Recall = 0x02 };

/// 0 is no speed in VISCA, so the slowest drive is 1; a stopped axis sends 1 as well.
char driveSpeed(float value, int maximum)
{
    if (value == 0.0f)
        return 1;
    // Maps a magnitude to 1..maximum. With a maximum of 24, 0.5 gives 12, 3.0 is capped to 1 and
    // gives 24, and 0.01 rounds to 0 but is raised to 1, so a slight deflection still moves the
    // camera.
    return char(std::max(1L, std::lround(maximum * std::min(1.0f, std::abs(value)))));
}

// The index goes out as a single byte and is not checked here; the callers do that with
// presetInRange().
QByteArray presetCommand(PresetOperation operation, int index)
{
    QByteArray payload = QByteArray::fromHex("8101043F");
    payload.append(char(operation)).append(char(index)).append(char(0xFF));
    return payload;
}

} // namespace

// Both speeds come before both directions, and the direction codes of the axes differ: right is 2
// but up is 1, and 3 stops either axis. For pan 0.5 and tilt -1 the bytes after the fixed start
// are 0C 14 02 02 FF.
QByteArray buildViscaPanTilt(float pan, float tilt)
{
    const char panDirection = pan > 0 ? 0x02 : pan < 0 ? 0x01 : 0x03;
    const char tiltDirection = tilt > 0 ? 0x01 : tilt < 0 ? 0x02 : 0x03;
    QByteArray payload = QByteArray::fromHex("81010601");
    payload.append(driveSpeed(pan, kMaxPanSpeed)).append(driveSpeed(tilt, kMaxTiltSpeed));
    payload.append(panDirection).append(tiltDirection).append(char(0xFF));
    return payload;
}

QByteArray buildViscaZoom(float speed)
{
    char code = 0x00;
    // Magnitudes below 0.01 count as a stop, so a stick that rests slightly off centre does not
    // creep.
    if (std::abs(speed) >= 0.01f) {
        // Unlike the drive speeds, step 0 is a real speed here: 0.05 gives 0x20, the slowest zoom
        // in. 0.5 makes 3.5, rounds to 4 and gives 0x24; -1 gives 0x37.
        const int step = int(std::min(long(kMaxZoomSpeed), std::lround(kMaxZoomSpeed * std::abs(speed))));
        code = char((speed > 0 ? 0x20 : 0x30) + step);
    }
    QByteArray payload = QByteArray::fromHex("81010407");
    payload.append(code).append(char(0xFF));
    return payload;
}

PTZController::PTZController(QObject* parent) : QObject(parent)
{
    m_heartbeat.setInterval(kHeartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &PTZController::onHeartbeatTimer);
    m_answerDue.setSingleShot(true);
    m_answerDue.setInterval(kAnswerMs);
    connect(&m_answerDue, &QTimer::timeout, this, &PTZController::onAnswerMissing);
    connect(&m_socket, &QUdpSocket::readyRead, this, &PTZController::onReadyRead);
}

PTZController::~PTZController()
{
    disconnectFromCamera();
}

bool PTZController::connectToCamera(const QString& host, int port, int protocol)
{
    // Comes before the new address, port and protocol are stored, because the stop commands must
    // still go to the old camera. A call that fails further down has thus already ended the
    // earlier connection.
    disconnectFromCamera();
    m_host = host;
    m_protocol = protocol;
    m_port = port;
    m_sequence = 1;

    // Parses a literal address only; no name is looked up.
    if (!m_address.setAddress(host)) {
        Logger::get()->error("PTZController: invalid host address '{}'", host);
        return false;
    }
    // A socket of the other family could send nothing to the camera.
    const bool isIpv6 = m_address.protocol() == QAbstractSocket::IPv6Protocol;
    // Port 0 lets the system pick a free local port.
    if (!m_socket.bind(isIpv6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0)) {
        Logger::get()->error("PTZController: failed to bind UDP socket: {}", m_socket.errorString());
        return false;
    }

    m_connected = true;
    m_silent = false;
    m_heartbeat.start();
    emit connectionChanged(true);
    Logger::get()->info("PTZController: connected to {}:{} (protocol={})", host, port, protocol);
    return true;
}

void PTZController::disconnectFromCamera()
{
    if (!m_connected)
        return;
    // The stops must go out while m_connected is still true, since sendCommand() drops everything
    // otherwise. They may also start the answer timer, so it is stopped after them.
    if (m_protocol == int(PTZProtocol::ViscaOverIp)) {
        sendCommand(buildViscaPanTilt(0, 0));
        sendCommand(buildViscaZoom(0));
    }
    m_heartbeat.stop();
    m_answerDue.stop();
    m_socket.close();
    m_connected = false;
    emit connectionChanged(false);
    Logger::get()->info("PTZController: disconnected from {}:{}", m_host, m_port);
}

void PTZController::panTiltDrive(float pan, float tilt)
{
    if (sendsVisca())
        sendCommand(buildViscaPanTilt(pan, tilt));
}

void PTZController::zoom(float speed)
{
    if (sendsVisca())
        sendCommand(buildViscaZoom(speed));
}

void PTZController::stopAll()
{
    if (!m_connected)
        return;
    if (sendsVisca()) {
        sendCommand(kPanTiltStop);
        sendCommand(buildViscaZoom(0));
    }
    Logger::get()->info("PTZController: stop command sent");
}

void PTZController::home()
{
    if (!sendsVisca())
        return;
    sendCommand(kHome);
    Logger::get()->info("PTZController: go home");
}

void PTZController::recallPreset(int index)
{
    if (!m_connected || !presetInRange(index) || !sendsVisca())
        return;
    sendCommand(presetCommand(PresetOperation::Recall, index));
    Logger::get()->info("PTZController: recall preset {}", index);
}

void PTZController::savePreset(int index)
{
    if (!m_connected || !presetInRange(index) || !sendsVisca())
        return;
    sendCommand(presetCommand(PresetOperation::Save, index));
    Logger::get()->info("PTZController: save preset {}", index);
}

bool PTZController::presetInRange(int index) const
{
    if (index >= 0 && index < kPresetCount)
        return true;
    Logger::get()->warn("PTZController: preset index {} out of range [0..15]", index);
    return false;
}

void PTZController::sendCommand(const QByteArray& payload)
{
    if (!m_connected || payload.isEmpty())
        return;
    // Header: two type bytes, the payload length in two bytes and the sequence number in four,
    // both big-endian. The 5-byte home command with number 1 goes out as 01 00 00 05 00 00 00 01,
    // then its payload.
    QByteArray datagram = kCommandType;
    char field[4];
    qToBigEndian(quint16(payload.size()), field);
    datagram.append(field, 2);
    // The number advances even if the write fails, and wraps to 0 after the largest 32-bit value.
    qToBigEndian(quint32(m_sequence++), field);
    datagram.append(field, 4);
    datagram.append(payload);
    if (m_socket.writeDatagram(datagram, m_address, quint16(m_port)) < 0) {
        Logger::get()->error("PTZController: UDP send failed: {}", m_socket.errorString());
        emit sendFailed(m_socket.errorString());
        // Nothing left the machine, so no answer is awaited.
        return;
    }
    // A VISCA camera answers every datagram; the first one sent since the last answer sets the time.
    if (m_protocol == int(PTZProtocol::ViscaOverIp) && !m_answerDue.isActive())
        m_answerDue.start();
}

void PTZController::onAnswerMissing()
{
    // exchange() sets the flag and returns its old value: only the first miss is reported until an
    // answer clears it.
    if (!m_connected || std::exchange(m_silent, true))
        return;
    Logger::get()->warn("PTZController: no answer from {}:{}", m_host, m_port);
    emit cameraSilent();
}

void PTZController::onReadyRead()
{
    // Reads until nothing is pending, since one readyRead() can stand for several datagrams.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray data = datagram.data();
        // Only the camera may answer; any other host's datagram is dropped, whatever its port.
        if (!datagram.senderAddress().isEqual(m_address, QHostAddress::ConvertV4MappedToIPv4))
            continue;
        // Any datagram from the camera ends the silence, even one that the size and type check
        // below discards.
        m_answerDue.stop();
        if (std::exchange(m_silent, false))
            emit cameraAnswered();
        if (data.size() < kReplyMinimumSize || !data.startsWith(kReplyType))
            continue;

        // The high half of the byte is the kind of reply, the low half is ignored: 0x41 and 0x42
        // are both acknowledgements.
        switch ((uint8_t(data[9]) >> 4) & 0x0F) {
        case 0x4:
            emit viscaAck();
            break;
        case 0x5:
            emit viscaCompletion();
            break;
        case 0x6: {
            // A reply that ends before the code byte is reported as error 0.
            const uint8_t code = data.size() > kReplyMinimumSize ? uint8_t(data[10]) : 0;
            emit viscaError(code);
            Logger::get()->warn("PTZController: VISCA error code 0x{:02X}", code);
            break;
        }
        default:
            break;
        }
    }
}

// Goes through sendCommand(), so it also starts the answer timer: a VISCA camera that falls silent
// is noticed even when nobody moves it.
void PTZController::onHeartbeatTimer()
{
    if (m_connected)
        sendCommand(kHeartbeat);
}

} // namespace sorvane
