// Lines as the command port reads them from a connection: each run by the server's own line handler, then the same
// bytes, and a QUIT, over a real loopback connection, read a pass at a time until the server closes it.

#include "remote/TcpApiServer.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TcpApiServer* const server = [] {
        auto* made = new TcpApiServer;
        made->functionHandler = [](const QString& name, const QMap<QString, QString>& parameters) {
            return name == "Cut" || parameters.contains("Input");
        };
        made->tallyProvider = [] { return QByteArray("012"); };
        made->xmlProvider = [] { return QByteArray("<vmix/>"); };
        if (!made->start(0))
            std::abort();
        return made;
    }();
    static QTcpSocket unconnected;

    const QByteArray received(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : received.split('\n')) {
        const QByteArray text = line.trimmed();
        if (!text.isEmpty())
            server->handleLine(&unconnected, QString::fromUtf8(text));
    }

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server->serverPort());
    client.write(received + "\nQUIT\n");
    while (client.state() != QAbstractSocket::UnconnectedState) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        client.readAll();
    }
    return 0;
}
