#include "core/OutputTarget.h"

#include "core/OutsideText.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace sorvane::outputTarget {
namespace {

constexpr char kFileScheme[] = "file:";
constexpr std::string_view kFileProtocol = "file";

constexpr std::string_view kAnyQuery = "*";

struct Scheme {
    std::string_view name;
    std::string_view protocols; ///< FFmpeg's, and those they open underneath.
    bool fromOutside;
    /// The options that a peer may give in the query, as "name" or "name=value", comma-separated. FFmpeg reads the
    /// query of some protocols as options, among them those that bind a local port or listen; kAnyQuery for one that
    /// hands its query to the server as part of the address.
    std::string_view options;
};

// A peer's stream is FLV. HTTP carries only the segmented streams (HLS, DASH) that the program sets up itself.
constexpr Scheme kSchemes[] = {
    {.name = "rtmp", .protocols = "rtmp,tcp", .fromOutside = true, .options = kAnyQuery},
    {.name = "rtmps", .protocols = "rtmps,tls,tcp", .fromOutside = true, .options = kAnyQuery},
    {.name = "srt",
     .protocols = "srt",
     .fromOutside = true,
     .options = "mode=caller,latency,passphrase,pbkeylen,streamid"},
    {.name = "udp", .protocols = "udp", .fromOutside = true, .options = "pkt_size,fifo_size,ttl"},
    {.name = "rtp", .protocols = "rtp,udp", .fromOutside = true, .options = "pkt_size,ttl"},
    {.name = "rtsp", .protocols = "rtp,udp,tcp", .fromOutside = true, .options = kAnyQuery},
    {.name = "http", .protocols = "http,tcp", .fromOutside = false, .options = kAnyQuery},
    {.name = "https", .protocols = "https,tls,tcp", .fromOutside = false, .options = kAnyQuery},
};

const Scheme* findScheme(std::string_view name)
{
    const auto* scheme = std::ranges::find(kSchemes, name, &Scheme::name);
    return scheme == std::end(kSchemes) ? nullptr : scheme;
}

/// The protocol that FFmpeg picks for @p url, by its own rule: the leading scheme characters when a colon follows
/// them, "subfile" for its odd form with a comma, and a local file otherwise. Case counts, as it does there.
std::string_view protocolOf(std::string_view url)
{
    constexpr std::string_view kSchemeCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";
    const size_t length = url.find_first_not_of(kSchemeCharacters);
    if (length != std::string_view::npos && url[length] == ':')
        return url.substr(0, length);
    if (url.starts_with("subfile,") && url.find(':') != std::string_view::npos)
        return "subfile";
    return kFileProtocol;
}

/// Whether @p option, "name" or "name=value" as the query holds it, is one of @p allowed.
bool isAllowedOption(std::string_view option, std::string_view allowed)
{
    const std::string_view name = option.substr(0, option.find('='));
    for (size_t from = 0; from <= allowed.size();) {
        const size_t comma = std::min(allowed.find(',', from), allowed.size());
        const std::string_view entry = allowed.substr(from, comma - from);
        if (entry == option || (entry == name && entry.find('=') == std::string_view::npos))
            return true;
        from = comma + 1;
    }
    return false;
}

/// Why the query of @p url, read as FFmpeg reads it (from the first "?", options split at each "&"), holds an option
/// that @p scheme does not allow.
std::optional<QString> queryRefusal(std::string_view url, const Scheme& scheme)
{
    const size_t question = url.find('?');
    if (scheme.options == kAnyQuery || question == std::string_view::npos)
        return std::nullopt;
    const std::string_view query = url.substr(question + 1);
    for (size_t from = 0; from <= query.size();) {
        const size_t ampersand = std::min(query.find('&', from), query.size());
        const std::string_view option = query.substr(from, ampersand - from);
        if (!option.empty() && !isAllowedOption(option, scheme.options)) {
            return QString("a %1: address may not set '%2'; its options are %3")
                .arg(QString::fromUtf8(scheme.name.data(), qsizetype(scheme.name.size())),
                     QString::fromUtf8(option.data(), qsizetype(option.size())),
                     QString::fromUtf8(scheme.options.data(), qsizetype(scheme.options.size())));
        }
        from = ampersand + 1;
    }
    return std::nullopt;
}

/// Why the port of @p url, if it names one, is not a whole number from 1 to 65535.
std::optional<QString> portRefusal(std::string_view url)
{
    const size_t authorityStart = url.find("//");
    if (authorityStart == std::string_view::npos)
        return std::nullopt;
    std::string_view authority = url.substr(authorityStart + 2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    authority = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    const size_t hostEnd = authority.starts_with('[') ? authority.find(']') : 0;
    const size_t colon = authority.find(':', hostEnd == std::string_view::npos ? authority.size() : hostEnd);
    if (colon == std::string_view::npos || colon + 1 == authority.size())
        return std::nullopt;
    const std::string_view port = authority.substr(colon + 1);
    constexpr int kHighestPort = 65535;
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (error == std::errc() && end == port.data() + port.size() && number >= 1 && number <= kHighestPort)
        return std::nullopt;
    return QString("the port '%1' is not a whole number from 1 to 65535")
        .arg(QString::fromUtf8(port.data(), qsizetype(port.size())));
}

QString outsideSchemes()
{
    QStringList names;
    for (const Scheme& scheme : kSchemes) {
        if (scheme.fromOutside)
            names << QString::fromLatin1(scheme.name.data(), qsizetype(scheme.name.size()));
    }
    return names.join(", ");
}

/// What @p path names once its links are followed: an entry that exists, or the file that opening it would create.
/// Nothing for links that lead round in a circle.
std::optional<QFileInfo> namedFile(const QString& path)
{
    constexpr int kMostLinks = 40;
    QFileInfo file(path);
    for (int link = 0; file.isSymLink(); ++link) {
        if (link == kMostLinks)
            return std::nullopt;
        file = QFileInfo(file.symLinkTarget());
    }
    return file;
}

std::optional<QString> localFileRefusal(const QString& path, const QString& fileSuffix)
{
    const std::optional<QFileInfo> file = namedFile(path);
    if (!file)
        return QString("'%1' is a link that leads round in a circle").arg(path);
    const QString named = QFileInfo(path).isSymLink() ? QString("'%1', a link to '%2',").arg(path, file->filePath())
                                                      : QString("'%1'").arg(path);
    const bool ofItsKind = file->fileName().endsWith(fileSuffix, Qt::CaseInsensitive);
    if (!file->exists()) {
        if (ofItsKind)
            return std::nullopt;
        return QString("%1 would be a new file, and a new file must end in %2").arg(named, fileSuffix);
    }
    if (file->isDir())
        return QString("%1 is a folder").arg(named);
    if (!file->isFile())
        return QString("%1 is a device, a FIFO or a socket, not a regular file").arg(named);
    if (!ofItsKind)
        return QString("%1 is a file that does not end in %2").arg(named, fileSuffix);
    return std::nullopt;
}

} // namespace

std::optional<QString> controlCharacterRefusal(const QString& text)
{
    // The format characters (bidirectional controls, zero-width spaces and joiners) are not drawn: a path that holds
    // one reads as another in every window and in the log.
    for (const char32_t code : text.toUcs4()) {
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_Control || category == QChar::Other_Format) {
            return QString("'%1' holds the %2 character U+%3")
                .arg(outsideText(text), category == QChar::Other_Control ? "control" : "invisible format",
                     QString::number(code, 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return std::nullopt;
}

std::optional<QString> streamRefusal(const QString& url, const QString& fileSuffix)
{
    if (std::optional<QString> refusal = controlCharacterRefusal(url))
        return refusal;
    const std::string text = url.toStdString();
    const std::string_view protocol = protocolOf(text);
    if (protocol == kFileProtocol)
        return localFileRefusal(withoutFileScheme(url), fileSuffix);
    const Scheme* scheme = findScheme(protocol);
    if (!scheme || !scheme->fromOutside) {
        return QString("a stream goes to a file or to %1, not to '%2:'")
            .arg(outsideSchemes(), QString::fromStdString(std::string(protocol)));
    }
    if (std::optional<QString> refusal = portRefusal(text))
        return refusal;
    return queryRefusal(text, *scheme);
}

std::optional<QString> recordingRefusal(const QString& path, const QString& fileSuffix)
{
    if (std::optional<QString> refusal = controlCharacterRefusal(path))
        return refusal;
    return localFileRefusal(withoutFileScheme(path), fileSuffix);
}

std::optional<QString> localFile(const QString& url)
{
    if (protocolOf(url.toStdString()) != kFileProtocol)
        return std::nullopt;
    return withoutFileScheme(url);
}

QString withoutFileScheme(const QString& path)
{
    return path.startsWith(kFileScheme) ? path.mid(qsizetype(std::size(kFileScheme)) - 1) : path;
}

std::string ffmpegProtocols(std::string_view url)
{
    const std::string_view protocol = protocolOf(url);
    if (protocol == kFileProtocol)
        return std::string(kFileProtocol);
    const Scheme* scheme = findScheme(protocol);
    return scheme ? std::string(scheme->protocols) : std::string();
}

} // namespace sorvane::outputTarget
