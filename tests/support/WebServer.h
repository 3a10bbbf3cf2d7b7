#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace sorvane::test {

/// A loopback HTTP server that gives every request the same answer, and keeps the connection open.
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
                client->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                              "\r\n\r\n" + body);
            });
        });
    }

    QString address() const { return QString("127.0.0.1:%1").arg(server.serverPort()); }

    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray lastRequest;
    QTcpServer server;
};

} // namespace sorvane::test
