/*
 * Announces this machine by multicast, keeps a list of the machines heard the same way, and sends
 * raw picture frames as numbered chunks. Each of the three has its own socket, opened on start and
 * closed on stop. Announcements arrive through onDiscoveryDataReceived and readAnnouncement, which
 * adds or renews an entry of m_hosts; onHostTimeoutTick takes out the entries that were not
 * renewed. m_hosts and m_hostIndex describe the same list and change together under m_hostLock,
 * which is released before a signal goes out.
 */
#include "network/LiveLAN.h"

#include "core/Logger.h"
#include "core/OutsideText.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace sorvane {
namespace {

const QHostAddress& group()
{
    static const QHostAddress address(LiveLAN::kGroup);
    return address;
}

// Writes sizeof(T) bytes, lowest first, whatever the machine's own byte order: the quint16 258
// becomes 02 01.
template <typename T>
void appendLittleEndian(QByteArray& bytes, T value)
{
    char data[sizeof(T)];
    qToLittleEndian(value, data);
    bytes.append(data, sizeof(T));
}

} // namespace

// readAnnouncement looks up "app", "name" and "dataPort" by these exact keys, so the two functions
// must change together.
QByteArray lanAnnouncement(const QString& name, int dataPort)
{
    const QJsonObject announcement{{"app", "Sorvane"}, {"dataPort", dataPort}, {"name", name}, {"version", "1.0"}};
    return QJsonDocument(announcement).toJson(QJsonDocument::Compact);
}

// The fields start at bytes 0, 4, 6 and 8. For an 800x600 frame numbered 1 (32 chunks, 1920000
// bytes) the first header is 01 00 00 00, 00 00, 20 00, 00 4C 1D 00.
QByteArray lanChunkHeader(quint32 frameNumber, quint16 chunkIndex, quint16 chunkCount, quint32 totalBytes)
{
    QByteArray header;
    header.reserve(LiveLAN::kHeaderBytes);
    appendLittleEndian(header, frameNumber);
    appendLittleEndian(header, chunkIndex);
    appendLittleEndian(header, chunkCount);
    appendLittleEndian(header, totalBytes);
    return header;
}

// An empty clock falls back on the system's. The timers are only set up here; startBroadcast and
// startDiscovery set them going.
LiveLAN::LiveLAN(QObject* parent, Clock now)
    : QObject(parent), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    m_broadcastTimer.setInterval(kPeriodMs);
    m_hostTimer.setInterval(kPeriodMs);
    connect(&m_broadcastTimer, &QTimer::timeout, this, &LiveLAN::onBroadcastTick);
    connect(&m_hostTimer, &QTimer::timeout, this, &LiveLAN::onHostTimeoutTick);
}

LiveLAN::~LiveLAN()
{
    stopBroadcast();
    stopDiscovery();
    stopFeed();
}

// Returns null when the bind fails, which the callers pass on as false. Port 0 lets the system
// pick a free one, as a sender needs no fixed port.
QUdpSocket* LiveLAN::bindSender(const char* what)
{
    auto* socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, 0, QUdpSocket::ShareAddress)) {
        Logger::get()->error("LiveLAN: {} socket bind failed: {}", what, socket->errorString());
        socket->deleteLater();
        return nullptr;
    }
    // Set after the bind because the option acts on an open socket. The usual multicast limit of 1
    // would keep datagrams on the local subnet.
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, kTtl);
    return socket;
}

// May be called again while running: the socket is kept, and the next tick sends the new name and
// port. The first announcement leaves one period after the start, not at once.
bool LiveLAN::startBroadcast(const QString& name, int dataPort)
{
    m_name = name;
    m_dataPort = dataPort;
    if (!m_broadcastSocket && !(m_broadcastSocket = bindSender("broadcast")))
        return false;
    m_broadcastTimer.start();
    Logger::get()->info("LiveLAN: broadcasting as '{}' on {}:{}", name, kGroup, kAnnouncePort);
    return true;
}

void LiveLAN::stopBroadcast()
{
    m_broadcastTimer.stop();
    if (m_broadcastSocket) {
        m_broadcastSocket->close();
        std::exchange(m_broadcastSocket, nullptr)->deleteLater();
    }
}

void LiveLAN::onBroadcastTick()
{
    if (m_broadcastSocket)
        m_broadcastSocket->writeDatagram(lanAnnouncement(m_name, m_dataPort), group(), kAnnouncePort);
}

void LiveLAN::startDiscovery()
{
    if (m_discovering)
        return;
    if (!m_discoverySocket) {
        auto* socket = new QUdpSocket(this);
        // Sharing the port lets several programs on one machine listen for announcements.
        if (!socket->bind(QHostAddress::AnyIPv4, kAnnouncePort,
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
            Logger::get()->error("LiveLAN: discovery socket bind failed: {}", socket->errorString());
            socket->deleteLater();
            return;
        }
        socket->joinMulticastGroup(group());
        connect(socket, &QUdpSocket::readyRead, this, &LiveLAN::onDiscoveryDataReceived);
        // Stored only once bound, so after a failure the member stays null, isDiscovering() stays
        // false and a later call tries again.
        m_discoverySocket = socket;
    }
    m_discovering = true;
    m_hostTimer.start();
    Logger::get()->info("LiveLAN: discovery started (group {}:{})", kGroup, kAnnouncePort);
}

void LiveLAN::stopDiscovery()
{
    if (!m_discovering)
        return;
    m_hostTimer.stop();
    if (m_discoverySocket) {
        m_discoverySocket->leaveMulticastGroup(group());
        m_discoverySocket->close();
        // A hostDiscovered slot may call this while the socket's own readyRead is still being
        // handled, so the socket is deleted later, not here.
        std::exchange(m_discoverySocket, nullptr)->deleteLater();
    }
    {
        const QMutexLocker lock(&m_hostLock);
        // The list empties without a hostLost for each name.
        clearHosts();
    }
    m_discovering = false;
    Logger::get()->info("LiveLAN: discovery stopped");
}

QList<QPair<QString, QHostAddress>> LiveLAN::hosts() const
{
    const QMutexLocker lock(&m_hostLock);
    QList<QPair<QString, QHostAddress>> result;
    for (const LanHost& host : m_hosts)
        result.append({host.name, host.address});
    return result;
}

void LiveLAN::onDiscoveryDataReceived()
{
    // Reads until nothing is pending, since readyRead is not emitted again while datagrams wait.
    // The socket is tested each time round because a hostDiscovered slot may have stopped
    // discovery.
    while (m_discoverySocket && m_discoverySocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_discoverySocket->receiveDatagram(kLargestAnnouncement);
        if (datagram.isValid())
            readAnnouncement(datagram.data(), datagram.senderAddress());
    }
}

// Text that is not a JSON object parses to an empty one, which then fails the "app" test below.
void LiveLAN::readAnnouncement(const QByteArray& datagram, const QHostAddress& sender)
{
    const QJsonObject announcement = QJsonDocument::fromJson(datagram).object();
    // A name shows in the LAN window and the log, as a guest's does.
    const QString name = outsideName(announcement.value("name").toString());
    if (announcement.value("app").toString() != "Sorvane" || name.isEmpty())
        return;

    const qint64 now = m_now();
    {
        const QMutexLocker lock(&m_hostLock);
        // The name is the key: a known one only renews its time and address, without a signal, and
        // keeps its first data port.
        if (const auto known = m_hostIndex.constFind(name); known != m_hostIndex.constEnd()) {
            LanHost& host = m_hosts[*known];
            host.lastSeen = now;
            host.address = sender;
            return;
        }
        if (m_hosts.size() >= kMostHosts) {
            // Warns once, not for each refused datagram; the flag is reset when hosts are lost or
            // cleared.
            if (!std::exchange(m_refusedHosts, true))
                Logger::get()->warn("LiveLAN: {} hosts known, new names are ignored until some fall silent",
                                    kMostHosts);
            return;
        }
        const QJsonValue dataPort = announcement.value("dataPort");
        // The size before the append is the index that the new entry is about to take.
        m_hostIndex.insert(name, m_hosts.size());
        // A port that is missing, not a number or not whole, such as 80.5, becomes kFeedPort.
        m_hosts.append({name, sender, dataPort.isDouble() ? dataPort.toInt(kFeedPort) : kFeedPort, now});
    }
    Logger::get()->info("LiveLAN: discovered host '{}' at {}", name, sender.toString());
    emit hostDiscovered(name, sender);
}

void LiveLAN::onHostTimeoutTick()
{
    const qint64 now = m_now();
    QStringList lost;
    {
        const QMutexLocker lock(&m_hostLock);
        // Keeps the order in which hosts were found. A host last heard at 10000 stays at 14000 and
        // is lost at a tick at 14001 or later.
        const auto silent = std::stable_partition(m_hosts.begin(), m_hosts.end(), [now](const LanHost& host) {
            return now - host.lastSeen <= kHostTimeoutMs;
        });
        for (auto host = silent; host != m_hosts.end(); ++host) {
            Logger::get()->info("LiveLAN: lost host '{}'", outsideText(host->name));
            lost.append(host->name);
        }
        if (silent != m_hosts.end()) {
            m_hosts.erase(silent, m_hosts.end());
            // Taking entries out shifts those behind them, so every stored index is worked out
            // anew.
            m_hostIndex.clear();
            for (qsizetype index = 0; index < m_hosts.size(); ++index)
                m_hostIndex.insert(m_hosts[index].name, index);
            m_refusedHosts = false;
        }
    }
    // Emitted after the lock is released: the mutex is not recursive, so a slot that calls hosts()
    // would otherwise block for good.
    for (const QString& name : lost)
        emit hostLost(name);
}

void LiveLAN::clearHosts()
{
    m_hosts.clear();
    m_hostIndex.clear();
    m_refusedHosts = false;
}

bool LiveLAN::startFeed(int width, int height, int)
{
    m_feedWidth = width;
    m_feedHeight = height;
    // Numbering starts again at 0 on each call, even when a feed is already running.
    m_frameNumber = 0;
    if (!m_feedSocket && !(m_feedSocket = bindSender("feed")))
        return false;
    m_feeding = true;
    Logger::get()->info("LiveLAN: feed started ({}x{}) -> {}:{}", width, height, kGroup, kFeedPort);
    return true;
}

void LiveLAN::stopFeed()
{
    m_feeding = false;
    if (m_feedSocket) {
        m_feedSocket->close();
        std::exchange(m_feedSocket, nullptr)->deleteLater();
    }
    Logger::get()->info("LiveLAN: feed stopped");
}

// Does nothing unless startFeed succeeded. Each row must hold at least width * 4 readable bytes,
// with rows stride bytes apart.
void LiveLAN::sendFrame(const uint8_t* pixels, int stride, int width, int height)
{
    if (!m_feeding || !m_feedSocket || !pixels)
        return;
    if (width <= 0 || height <= 0) {
        // An empty frame sends nothing but still uses up a number.
        ++m_frameNumber;
        return;
    }
    const qsizetype rowBytes = qsizetype(width) * 4;
    const qsizetype total = rowBytes * height;
    QByteArray packed;
    // Rows without padding are copied in one go; otherwise the padding is dropped. With width 3
    // and stride 16, 12 bytes of each row are kept.
    if (stride == rowBytes) {
        packed = QByteArray(reinterpret_cast<const char*>(pixels), total);
    } else {
        packed.resize(total);
        for (int y = 0; y < height; ++y)
            std::memcpy(packed.data() + y * rowBytes, pixels + qsizetype(y) * stride, size_t(rowBytes));
    }

    const quint32 frameNumber = m_frameNumber++;
    // Rounds up: 1920000 bytes make 31 full chunks and a last one of 15360, so 32. With its header
    // a full datagram has 61452 bytes, within UDP's limit of 65507 over IPv4.
    const auto chunkCount = quint16((total + kChunkBytes - 1) / kChunkBytes);
    for (quint16 index = 0; index < chunkCount; ++index) {
        const qsizetype offset = qsizetype(index) * kChunkBytes;
        QByteArray datagram = lanChunkHeader(frameNumber, index, chunkCount, quint32(total));
        datagram.append(packed.constData() + offset, std::min<qsizetype>(kChunkBytes, total - offset));
        m_feedSocket->writeDatagram(datagram, group(), kFeedPort);
    }
}

} // namespace sorvane
