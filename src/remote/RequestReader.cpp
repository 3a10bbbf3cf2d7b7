#include "remote/RequestReader.h"

namespace sorvane {

RequestReader::Result RequestReader::read(const QByteArray& received, HttpRequest& request)
{
    const qsizetype headerLength = received.indexOf("\r\n\r\n");
    if (headerLength < 0)
        return received.size() > kMaxRequestBytes ? Result::Refused : Result::Incomplete;

    const QList<QByteArray> lines = received.left(headerLength).split('\n');
    const QList<QByteArray> words = lines.front().trimmed().split(' ');
    if (words.size() < 2)
        return Result::Incomplete;

    HttpRequest parsed;
    parsed.method = QString::fromLatin1(words[0]).toUpper();
    parsed.path = QString::fromLatin1(words[1]).section('?', 0, 0);

    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (line.isEmpty() || colon < 0)
            continue;
        const QString name = QString::fromLatin1(line.left(colon)).trimmed().toLower();
        const QString value = QString::fromLatin1(line.mid(colon + 1)).trimmed();
        parsed.headers[name] = value;
        if (name == "content-length")
            contentLength = value.toInt(); // Not a number, or too large for an int: 0.
    }

    if (contentLength < 0 || headerLength + 4 + contentLength > kMaxRequestBytes)
        return Result::Refused;
    if (received.size() < headerLength + 4 + contentLength)
        return Result::Incomplete;

    parsed.body = received.mid(headerLength + 4, contentLength);
    request = std::move(parsed);
    return Result::Complete;
}

} // namespace sorvane
