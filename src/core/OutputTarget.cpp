#include "core/OutputTarget.h"

#include "core/OutsideText.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace sorvane::outputTarget {
namespace {

constexpr char kFileScheme[] = "file:";
constexpr std::string_view kFileProtocol = "file";

struct Scheme {
    std::string_view name;
    std::string_view protocols; ///< FFmpeg's, and those they open underneath.
    bool fromOutside;
};

// A peer's stream is FLV. HTTP carries only the segmented streams (HLS, DASH) that the program sets up itself.
constexpr Scheme kSchemes[] = {
    {.name = "rtmp", .protocols = "rtmp,tcp", .fromOutside = true},
    {.name = "rtmps", .protocols = "rtmps,tls,tcp", .fromOutside = true},
    {.name = "srt", .protocols = "srt", .fromOutside = true},
    {.name = "udp", .protocols = "udp", .fromOutside = true},
    {.name = "rtp", .protocols = "rtp,udp", .fromOutside = true},
    {.name = "rtsp", .protocols = "rtp,udp,tcp", .fromOutside = true},
    {.name = "http", .protocols = "http,tcp", .fromOutside = false},
    {.name = "https", .protocols = "https,tls,tcp", .fromOutside = false},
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
    const auto control = std::ranges::find_if(text, [](QChar c) { return c.category() == QChar::Other_Control; });
    if (control == text.end())
        return std::nullopt;
    return QString("'%1' holds the control character U+%2")
        .arg(outsideText(text), QString::number(control->unicode(), 16).toUpper().rightJustified(4, u'0'));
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
    return std::nullopt;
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
