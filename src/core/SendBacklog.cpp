#include "core/SendBacklog.h"

#include <QAbstractSocket>
#include <QHostAddress>

namespace sorvane {
namespace {

constexpr qint64 kLongestFrameHeader = 14; // Two bytes, a length of eight and a mask of four.

} // namespace

SendBacklog::SendBacklog(QObject& socket, QAbstractSocket& transport, qint64 largestFrame,
                         std::function<void(qint64 unsent)> letGo, std::chrono::milliseconds maxWait)
    : QObject(&socket),
      m_transport(&transport),
      m_letGo(std::move(letGo)),
      m_readChunk(largestFrame + kLongestFrameHeader),
      m_maxWait(maxWait)
{
    m_waited.setSingleShot(true);
    connect(&m_waited, &QTimer::timeout, this, &SendBacklog::letGo);
    transport.setReadBufferSize(m_readChunk);
    connect(&transport, &QAbstractSocket::bytesWritten, this, [this] {
        m_waited.stop(); // The peer took some: the wait starts again.
        check();
    });
    // The protocol answers what it reads, as it reads it: once now, and once after it has.
    connect(&transport, &QAbstractSocket::readyRead, this, [this] {
        if (!check() || m_checkPosted)
            return;
        m_checkPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_checkPosted = false;
                check();
            },
            Qt::QueuedConnection);
    });
}

QAbstractSocket* webSocketTransport(const QObject& listener, const QHostAddress& peer, quint16 peerPort)
{
    for (QAbstractSocket* transport : listener.findChildren<QAbstractSocket*>()) {
        if (transport->peerPort() == peerPort && transport->peerAddress() == peer)
            return transport;
    }
    return nullptr;
}

SendBacklog* SendBacklog::watch(QObject& socket, const QObject& listener, const QHostAddress& peer, quint16 peerPort,
                                qint64 largestFrame, std::function<void(qint64 unsent)> letGo,
                                std::chrono::milliseconds maxWait)
{
    QAbstractSocket* transport = webSocketTransport(listener, peer, peerPort);
    return transport ? new SendBacklog(socket, *transport, largestFrame, std::move(letGo), maxWait) : nullptr;
}

SendBacklog* SendBacklog::of(const QObject* socket)
{
    return socket ? socket->findChild<SendBacklog*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool SendBacklog::check()
{
    if (!m_letGo || !m_transport)
        return false;
    const qint64 unsent = m_transport->bytesToWrite();
    if (unsent > kMaxUnsentBytes) {
        letGo();
        return false;
    }
    // A frame half read waits while the peer does not read: it is let go soon, or reads and is heard in full again.
    if (const bool throttle = unsent > 0; throttle != m_throttled) {
        m_throttled = throttle;
        m_transport->setReadBufferSize(throttle ? kThrottledRead : m_readChunk);
    }
    if (unsent == 0)
        m_waited.stop();
    else if (!m_waited.isActive())
        m_waited.start(m_maxWait);
    return true;
}

void SendBacklog::letGo()
{
    m_waited.stop();
    if (const auto letGo = std::exchange(m_letGo, {}))
        letGo(m_transport ? m_transport->bytesToWrite() : 0);
}

} // namespace sorvane
