#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QAbstractSocket;
class QHostAddress;

namespace sorvane {

/// What a peer may leave waiting to be sent to it, on a WebSocket: what we send and what its protocol answers by
/// itself (a pong for each ping). A peer that lets more than kMaxUnsentBytes pile up, or lets bytes wait kMaxWait with
/// none of them taken, is let go, so that a peer that never reads costs nothing. The socket reads no more at a time
/// than the largest frame that the peer may send, and only kThrottledRead while anything waits for the peer, so
/// that what it answers by itself stays near the bound, and a peer that is let go gets no answer to the rest. GUI
/// thread (the socket's).
class SendBacklog : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxUnsentBytes = 1024 * 1024;
    static constexpr std::chrono::milliseconds kMaxWait{10'000};
    /// The most that the socket reads from the peer at a time while anything waits to be sent to it.
    static constexpr qint64 kThrottledRead = 16 * 1024;

    /// Watches @p transport, the connection under the WebSocket @p socket, whose child this becomes. @p letGo closes
    /// the WebSocket, once.
    SendBacklog(QObject& socket, QAbstractSocket& transport, qint64 largestFrame,
                std::function<void(qint64 unsent)> letGo, std::chrono::milliseconds maxWait = kMaxWait);

    /// Watches the WebSocket @p socket that @p listener accepted from @p peer at @p peerPort, which lets the peer
    /// send frames of @p largestFrame bytes at most. Its connection stays with the listener, where this finds it.
    /// Null when it has none.
    static SendBacklog* watch(QObject& socket, const QObject& listener, const QHostAddress& peer, quint16 peerPort,
                              qint64 largestFrame, std::function<void(qint64 unsent)> letGo,
                              std::chrono::milliseconds maxWait = kMaxWait);
    /// The watch of @p socket; null when it has none.
    static SendBacklog* of(const QObject* socket);

    /// To call after sending: false, and the peer let go, when it holds more than it may.
    bool check();

private:
    void letGo();

    QPointer<QAbstractSocket> m_transport;
    std::function<void(qint64 unsent)> m_letGo;
    qint64 m_readChunk; ///< A whole frame of the largest size, which the socket must hold to read it.
    bool m_throttled = false;
    std::chrono::milliseconds m_maxWait;
    QTimer m_waited;
    bool m_checkPosted = false;
};

/// The connection under the WebSocket that @p listener accepted from @p peer at @p peerPort: the listener keeps it
/// among its children. Null when there is none.
QAbstractSocket* webSocketTransport(const QObject& listener, const QHostAddress& peer, quint16 peerPort);

} // namespace sorvane
