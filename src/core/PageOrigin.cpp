#include "core/PageOrigin.h"

#include <QUrl>

namespace sorvane::pageOrigin {
namespace {

constexpr int kHttpPort = 80;

} // namespace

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
    const QUrl served("http://" + hostHeader, QUrl::StrictMode);
    if (!served.isValid() || served.host().isEmpty() || !served.path().isEmpty() || !served.userInfo().isEmpty())
        return false;
    return isOwnPage(origin, served.host(), served.port(kHttpPort));
}

} // namespace sorvane::pageOrigin
