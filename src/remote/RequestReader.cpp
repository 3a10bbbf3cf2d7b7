#include "remote/RequestReader.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace sorvane {
namespace {

/// A body length as the peer wrote it: digits only, so that no sign, space or suffix can mean a length other than
/// the one the peer's own framing uses. A number too large for any request counts as one.
std::optional<qsizetype> decimalLength(const QString& text)
{
    if (text.isEmpty() || !std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool fits = false;
    const qlonglong length = text.toLongLong(&fits);
    return fits ? qsizetype(length) : std::numeric_limits<qsizetype>::max();
}

/// For a target in absolute form ("http://host:port/path"), which a proxy sends and any server must take: its
/// authority, and @p path cut to its path.
std::optional<QString> takeAuthority(QString& path)
{
    constexpr QStringView kSchemes[] = {u"http://", u"https://"};
    for (const QStringView scheme : kSchemes) {
        if (!path.startsWith(scheme, Qt::CaseInsensitive))
            continue;
        const qsizetype slash = path.indexOf('/', scheme.size());
        const QString authority = path.mid(scheme.size(), slash < 0 ? -1 : slash - scheme.size());
        path = slash < 0 ? QString("/") : path.mid(slash);
        return authority;
    }
    return std::nullopt;
}

} // namespace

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
    const std::optional<QString> authority = takeAuthority(parsed.path);

    std::optional<qsizetype> contentLength;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (line.isEmpty() || colon < 0)
            continue;
        const QString name = QString::fromLatin1(line.left(colon)).trimmed().toLower();
        const QString value = QString::fromLatin1(line.mid(colon + 1)).trimmed();
        // Joined as HTTP joins a repeated field, so that two Hosts or two Origins read as neither.
        QString& stored = parsed.headers[name];
        stored = stored.isEmpty() ? value : stored + ", " + value;
        // Its body has no length that this server reads, and routes must never run on one cut short or left out.
        if (name == "transfer-encoding")
            return Result::Unframed;
        if (name != "content-length")
            continue;
        const std::optional<qsizetype> length = decimalLength(value);
        if (!length || (contentLength && *contentLength != *length))
            return Result::Malformed;
        contentLength = length;
    }

    const qsizetype bodyLength = contentLength.value_or(0);
    if (bodyLength > kMaxRequestBytes - headerLength - 4)
        return Result::Refused;
    if (received.size() < headerLength + 4 + bodyLength)
        return Result::Incomplete;

    if (authority)
        parsed.headers["host"] = *authority; // A target in absolute form names the host, whatever Host says.
    parsed.body = received.mid(headerLength + 4, bodyLength);
    request = std::move(parsed);
    return Result::Complete;
}

} // namespace sorvane
