#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>
#include <vector>

namespace sorvane::test {

/// A loopback HTTP server that gives every request the same answer, and keeps the connection open. While it holds,
/// requests wait unanswered, as on a slow server, until answerHeld().
struct WebServer {
    WebServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                if (!client->peek(client->bytesAvailable()).endsWith("\r\n\r\n"))
                    return;
                lastRequest = client->readAll();
                ++requests;
                if (holding)
                    held.emplace_back(client);
                else
                    answer(*client, body);
            });
        });
    }

    QString address() const { return QString("127.0.0.1:%1").arg(server.serverPort()); }

    /// Answers the held requests with @p heldBody, and the next ones at once.
    void answerHeld(const QByteArray& heldBody)
    {
        holding = false;
        for (const QPointer<QTcpSocket>& client : std::exchange(held, {})) {
            if (client)
                answer(*client, heldBody);
        }
    }

    void answer(QTcpSocket& client, const QByteArray& content) const
    {
        client.write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n\r\n" +
                     content);
    }

    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray lastRequest;
    int requests = 0;
    bool holding = false;
    std::vector<QPointer<QTcpSocket>> held;
    QTcpServer server;
};

} // namespace sorvane::test
