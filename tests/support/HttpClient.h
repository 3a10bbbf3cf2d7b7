#pragma once

#include "support/Wait.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace sorvane::test {

/// A reply as it came over the wire.
struct HttpReply {
    QByteArray statusLine;
    int status = 0;
    QList<QByteArray> headerLines; ///< In the order received, Content-Length included.
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : headerLines) {
            if (line.startsWith(name + ':'))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }
};

inline HttpReply parseReply(const QByteArray& bytes)
{
    HttpReply reply;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    QList<QByteArray> lines = bytes.left(end).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    reply.statusLine = lines.takeFirst();
    reply.status = reply.statusLine.split(' ').value(1).toInt();
    reply.headerLines = lines;
    reply.body = bytes.mid(end + 4);
    return reply;
}

/// Sends @p bytes to the loopback port, in pieces when asked to, and returns everything until the server closes.
inline QByteArray exchange(quint16 port, const QList<QByteArray>& pieces)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A server that refuses may close before this side has looked, so wait for the attempt to end either way.
    EXPECT_TRUE(waitFor([&] {
        const auto state = socket.state();
        return state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState;
    }));
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        socket.flush();
        QCoreApplication::processEvents(); // Lets the server read this piece before the next.
    }
    QByteArray received;
    EXPECT_TRUE(waitFor([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    return received + socket.readAll();
}

inline HttpReply httpRequest(quint16 port, const QByteArray& method, const QByteArray& path,
                             const QByteArray& body = {})
{
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!body.isEmpty())
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return parseReply(exchange(port, {request + "\r\n" + body}));
}

} // namespace sorvane::test
