#pragma once

#include "support/Wait.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrl>

#include <unistd.h>

/// A WebSocket peer that announces one huge message and streams it without ever holding it, to see what a server
/// does with a message larger than it allows. Test threads only.
namespace sorvane::test {

/// What this process holds in memory now, from the kernel's own count.
inline qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

struct FloodingPeer {
    static constexpr qint64 kChunk = 256 * 1024;

    enum class Kind : quint8 { Text = 0x1, Binary = 0x2 };

    /// Opens the connection and completes the handshake; false when the server did not accept it.
    [[nodiscard]] bool open(quint16 port, const QString& host = "127.0.0.1")
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.write(QString("GET / HTTP/1.1\r\nHost: %1:%2\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
                         .arg(host)
                         .arg(port)
                         .toLatin1());
        QByteArray answer;
        const bool answered = waitFor([&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        });
        received = answer.mid(answer.indexOf("\r\n\r\n") + 4);
        return answered && answer.startsWith("HTTP/1.1 101");
    }

    /// Waits for a close frame from the server; false when none came. What came before it stays in received.
    [[nodiscard]] bool awaitClose()
    {
        return waitFor([&] {
            received += socket.readAll();
            return received.contains(char(0x88)) || socket.state() == QAbstractSocket::UnconnectedState;
        });
    }

    /// Sends the header of one message of @p bytes, then its payload a chunk at a time while the server reads, until
    /// all is sent or the server closes.
    void send(Kind kind, qint64 bytes)
    {
        socket.write(frameHeader(quint8(kind), true, bytes));
        m_left = bytes;
        QObject::connect(&socket, &QTcpSocket::bytesWritten, [this] { feed(); });
        feed();
    }

    /// Sends one message of @p bytes and waits for the server to close, noting how far this process's memory grew
    /// meanwhile; false when the server never closed.
    [[nodiscard]] bool sendUntilClosed(Kind kind, qint64 bytes)
    {
        const qint64 before = residentBytes();
        qint64 peak = before;
        send(kind, bytes);
        const bool closed = waitFor([&] {
            peak = std::max(peak, residentBytes());
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        growth = peak - before;
        return closed;
    }

    /// Sends one text message in frames of @p frameBytes, never its last one, while the server reads, until
    /// @p bytes are sent, and waits for the server to close; false when it never did.
    [[nodiscard]] bool sendUnfinishedTextUntilClosed(qint64 frameBytes, qint64 bytes)
    {
        const QByteArray payload(frameBytes, 'x');
        quint8 opcode = quint8(Kind::Text); // then continuations
        const auto closed = [this] { return socket.state() == QAbstractSocket::UnconnectedState; };
        return waitFor([&] {
                   while (sent < bytes && socket.bytesToWrite() < kChunk &&
                          socket.state() == QAbstractSocket::ConnectedState) {
                       socket.write(frameHeader(opcode, false, frameBytes) + payload);
                       opcode = 0x0;
                       sent += frameBytes;
                   }
                   return closed() || sent >= bytes;
               }) &&
               waitFor(closed);
    }

    /// Sends pings of 125 bytes, reading nothing of what comes back, until @p bytes are sent or the server closes;
    /// false when it never did.
    [[nodiscard]] bool pingWithoutReadingUntilClosed(qint64 bytes)
    {
        socket.setReadBufferSize(1);
        const QByteArray ping = frameHeader(0x9, true, 125) + QByteArray(125, 'p');
        const auto closed = [this] { return socket.state() == QAbstractSocket::UnconnectedState; };
        return waitFor([&] {
                   while (sent < bytes && socket.bytesToWrite() < kChunk &&
                          socket.state() == QAbstractSocket::ConnectedState) {
                       socket.write(ping);
                       sent += ping.size();
                   }
                   return closed() || sent >= bytes;
               }) &&
               waitFor(closed);
    }

    /// Sends a text frame without a mask, as only a server may.
    void sendUnmasked(const QByteArray& text) { socket.write(QByteArray(1, char(0x81)) + char(text.size()) + text); }

    QTcpSocket socket;
    QByteArray received; ///< What the server sent after its handshake, as far as it was read.
    qint64 sent = 0;
    qint64 growth = 0; ///< In bytes, while the last message went out.

private:
    static QByteArray frameHeader(quint8 opcode, bool final, qint64 bytes)
    {
        QByteArray header;
        header += char((final ? 0x80 : 0) | opcode);
        // Masked, and in the shortest form of the length, which is the only one allowed.
        const int lengthBytes = bytes < 126 ? 0 : bytes < 65536 ? 2 : 8;
        header += char(0x80 | (lengthBytes == 0 ? bytes : lengthBytes == 2 ? 126 : 127));
        for (int shift = 8 * lengthBytes - 8; shift >= 0; shift -= 8)
            header += char((bytes >> shift) & 0xff);
        header += QByteArray(4, '\0'); // A zero mask leaves the payload as it is.
        return header;
    }

    void feed()
    {
        // Keep only a little queued, so that what grows is the server's memory and not ours.
        while (m_left > 0 && socket.bytesToWrite() < kChunk && socket.state() == QAbstractSocket::ConnectedState) {
            const qint64 size = std::min(m_left, kChunk);
            socket.write(m_chunk.constData(), size);
            m_left -= size;
            sent += size;
        }
    }

    QByteArray m_chunk{kChunk, 'x'};
    qint64 m_left = 0;
};

} // namespace sorvane::test
