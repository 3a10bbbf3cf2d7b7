#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractSocket;

namespace sorvane {

/// Tells whether the frames that a WebSocket client sends are masked, as a client's must be: a browser masks every
/// frame, so that no page can make it send bytes of its choosing to the server or to what stands between. Fed the
/// bytes of the connection in order, in pieces of any size. Any thread, one at a time.
class FrameMasks {
public:
    /// False once a frame without a mask has begun in what was fed so far.
    bool feed(QByteArrayView bytes);

private:
    QByteArray m_header; ///< Of the frame whose header is arriving.
    qint64 m_payloadLeft = 0;
    bool m_unmasked = false;
};

/// Closes a WebSocket whose client sends a frame without a mask. The WebSocket reads its connection as it likes; this
/// sees, after each read, the bytes that it took, by holding them in a transaction of the connection until then.
/// GUI thread (the socket's).
class MaskedFrames : public QObject {
    Q_OBJECT

public:
    /// Watches @p transport, the connection under the WebSocket @p socket, whose child this becomes, from its first
    /// frame on. @p letGo closes the WebSocket, once.
    MaskedFrames(QObject& socket, QAbstractSocket& transport, std::function<void()> letGo);

private:
    void look();

    QPointer<QAbstractSocket> m_transport;
    std::function<void()> m_letGo;
    FrameMasks m_masks;
};

} // namespace sorvane
