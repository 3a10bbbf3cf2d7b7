// Lines as the command port reads them from a connection, each run by the server's own line handler.

#include "remote/TcpApiServer.h"

#include <QTcpSocket>

#include <cstddef>
#include <cstdint>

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
        return made;
    }();
    static QTcpSocket client;

    const QByteArray received(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : received.split('\n')) {
        const QByteArray text = line.trimmed();
        if (!text.isEmpty())
            server->handleLine(&client, QString::fromUtf8(text));
    }
    return 0;
}
