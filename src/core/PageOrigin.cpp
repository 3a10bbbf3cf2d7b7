#include "core/PageOrigin.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace sorvane::pageOrigin {
namespace {

constexpr int kHttpPort = 80;

/// A name as the comparison reads it: lower case, in its ASCII form, without the dot that ends a fully qualified one.
QString comparable(QString name)
{
    name = name.trimmed().toLower();
    if (name.endsWith('.'))
        name.chop(1);
    const QByteArray ascii = QUrl::toAce(name);
    return ascii.isEmpty() ? name : QString::fromLatin1(ascii);
}

/// A Host header read as what it is, a host and perhaps a port; nothing for any other text.
std::optional<QUrl> authority(const QString& hostHeader)
{
    // "http://" makes the header an authority that QUrl splits into host and port, refusing anything else.
    QUrl served("http://" + hostHeader, QUrl::StrictMode);
    if (!served.isValid() || served.host().isEmpty() || !served.path().isEmpty() || !served.userInfo().isEmpty())
        return std::nullopt;
    return served;
}

} // namespace

QStringList ownHostNames()
{
    return ownHostNames(QSysInfo::machineHostName());
}

QStringList ownHostNames(const QString& machineName)
{
    QStringList names;
    if (const QString machine = comparable(machineName); !machine.isEmpty()) {
        const QString bare = machine.endsWith(".local") ? machine.chopped(6) : machine;
        names << bare << bare + ".local";
        // A fully qualified host name: the network also knows the machine by its first label.
        if (const QString first = bare.section('.', 0, 0); first != bare)
            names << first << first + ".local";
    }
    const QStringList listed = QSettings("Sorvane", "Sorvane").value(kHostNamesSetting).toStringList();
    for (const QString& name : listed) {
        if (const QString own = comparable(name); !own.isEmpty())
            names << own;
    }
    names.removeDuplicates();
    return names;
}

bool isOwnHost(const QString& host, const QStringList& ownNames)
{
    if (host.isEmpty())
        return true;
    QString bare = host;
    if (bare.startsWith('[') && bare.endsWith(']'))
        bare = bare.mid(1, bare.size() - 2);
    // Only a literal address: QHostAddress would read a name such as "0x7f.1" as one too, which a resolver may not.
    const bool literal = bare.contains(':') ? !QHostAddress(bare).isNull()
                                            : bare.split('.').size() == 4 && !QHostAddress(bare).isNull() &&
                                                  QHostAddress(bare).toString() == bare;
    if (literal)
        return true;
    const QString name = comparable(bare);
    return name == "localhost" || std::ranges::find(ownNames, name) != ownNames.end();
}

bool isOwnHostHeader(const QString& header, const QStringList& ownNames)
{
    if (header.isEmpty())
        return true;
    const std::optional<QUrl> served = authority(header);
    if (!served)
        return false;
    const QString host = served->host(QUrl::EncodeUnicode);
    return isOwnHost(host.contains(':') ? '[' + host + ']' : host, ownNames);
}

bool isOwnPage(const QString& origin, const QString& pageHost, int pagePort)
{
    if (origin.isEmpty())
        return true;
    // An origin is a scheme, a host and a port, nothing else: a sandboxed page's "null" or a file's has no host.
    const QUrl page(origin, QUrl::StrictMode);
    QUrl served;
    served.setScheme("http");
    served.setHost(pageHost, QUrl::StrictMode);
    return page.isValid() && served.isValid() && page.scheme() == "http" && page.userInfo().isEmpty() &&
           page.path().isEmpty() && !page.hasQuery() && !page.hasFragment() && !page.host().isEmpty() &&
           page.host() == served.host() && page.port(kHttpPort) == pagePort;
}

bool isOwnPage(const QString& origin, const QString& hostHeader)
{
    if (origin.isEmpty())
        return true;
    const std::optional<QUrl> served = authority(hostHeader);
    return served && isOwnPage(origin, served->host(), served->port(kHttpPort));
}

bool looksLikeHttp(QByteArrayView line)
{
    // A method is a token, the target has no space, and the version closes the line.
    static const QRegularExpression requestLine(R"(^[!#$%&'*+.^_`|~0-9A-Za-z-]+ \S+ HTTP/\d\.\d$)",
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression header(R"(^(host|origin|referer|user-agent|content-type|content-length|)"
                                           R"(connection|cookie|upgrade|accept|accept-[a-z-]+|sec-[a-z-]+)[ \t]*:)",
                                           QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(line.trimmed());
    return requestLine.match(text).hasMatch() || header.match(text).hasMatch();
}

} // namespace sorvane::pageOrigin
