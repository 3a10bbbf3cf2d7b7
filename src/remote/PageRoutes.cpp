/*
 * Serves two HTML pages that are compiled into the program. Both are read once, when the table is
 * built, and the handlers keep the bytes; the call port is looked up at each request.
 */
#include "remote/PageRoutes.h"

#include <QFile>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initialisePageResources()
{
    Q_INIT_RESOURCE(pages);
}

namespace sorvane {
namespace {

// Must match the line in call.html byte for byte, or replace() finds nothing and the page keeps
// its own port.
constexpr char kDefaultPortLine[] = "const WS_PORT = 8090;";
constexpr quint16 kDefaultCallPort = 8090;

QByteArray page(const char* name)
{
    initialisePageResources();
    QFile file(QString(":/remote/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

HttpResponse html(QByteArray body, QMap<QString, QString> headers)
{
    headers.insert("Content-Type", "text/html; charset=utf-8");
    return {.status = 200, .reason = "OK", .headers = std::move(headers), .body = std::move(body)};
}

} // namespace

std::vector<HttpRoute> pageRoutes(const ApiContext& api)
{
    const QByteArray controller = page("controller.html");
    const QByteArray call = page("call.html");
    return {
        {"GET", "/call",
         [&api, call](const HttpRequest&) {
             QByteArray body = call;
             if (api.callPort != kDefaultCallPort)
                 body.replace(kDefaultPortLine, "const WS_PORT = " + QByteArray::number(api.callPort) + ";");
             return html(std::move(body), {});
         }},
        {"GET", "/controller",
         [controller](const HttpRequest&) {
             return html(controller, {{"Connection", "close"}});
         }},
    };
}

} // namespace sorvane
