#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace sorvane {

using Json = nlohmann::json;

/// Compact UTF-8 with the keys of every object in ascending order. Text that is not UTF-8 is replaced, never thrown.
QByteArray toJsonText(const Json& value);

/// One parsed request. Header names are lower case, and a repeated one holds its values joined by ", "; the path
/// stops before any query.
struct HttpRequest {
    QString method;
    QString path;
    QMap<QString, QString> headers;
    QByteArray body;
};

/// One reply. Headers are written in ascending order of their names, after Content-Length.
struct HttpResponse {
    /// Gives the reply once it is known. Asked again and again from the event loop, so it must not wait.
    using Outcome = std::function<std::optional<HttpResponse>()>;

    int status = 200;
    QString reason = "OK";
    QMap<QString, QString> headers;
    QByteArray body;
    Outcome later; ///< When set, the reply is what it gives, and the rest is not used.

    /// A JSON reply. It grants no other origin: only the program's own pages read it.
    static HttpResponse json(int status, const Json& value);
    static HttpResponse ok(const Json& value) { return json(200, value); }
    static HttpResponse error(int status, const std::string& message);

    /// A reply that waits for something that runs elsewhere, such as an output that connects.
    static HttpResponse once(Outcome outcome) { return {.later = std::move(outcome)}; }

    /// The reason phrases that the API uses; any other status reads "Unknown".
    static QString reasonFor(int status);

    QByteArray toBytes() const;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

struct HttpRoute {
    QString method;
    QString path;
    HttpHandler handler;
};

} // namespace sorvane
