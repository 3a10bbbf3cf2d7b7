/*
 * Builds the replies of the HTTP port and turns them into bytes for the socket. A route's JSON
 * passes through json(), which adds the fixed headers and the reason phrase, and toBytes() later
 * puts the status line, headers and body together. error() takes the same path with a one-key
 * object, so a client reads failures as JSON too.
 */
#include "remote/HttpMessage.h"

namespace sorvane {

QByteArray toJsonText(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

HttpResponse HttpResponse::json(int status, const Json& value)
{
    return {
        .status = status,
        .reason = reasonFor(status),
        .headers = {{"Content-Type", "application/json"},
                    {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                    {"Access-Control-Allow-Headers", "Content-Type"},
                    {"Connection", "close"}},
        .body = toJsonText(value),
    };
}

HttpResponse HttpResponse::error(int status, const std::string& message)
{
    return json(status, Json{{"error", message}});
}

QString HttpResponse::reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Unknown";
    }
}

// Content-Length comes from the finished body, so it counts bytes and not characters: an "é" in
// the JSON adds 2. The empty line before the body ends the headers, even when there are none.
QByteArray HttpResponse::toBytes() const
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason.toLatin1() + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (auto header = headers.cbegin(); header != headers.cend(); ++header)
        bytes += header.key().toLatin1() + ": " + header.value().toLatin1() + "\r\n";
    return bytes + "\r\n" + body;
}

} // namespace sorvane
