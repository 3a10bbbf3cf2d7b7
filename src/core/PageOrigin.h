#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace sorvane {

/// Which web pages may drive the HTTP and WebSocket ports: the program's own, served by its HTTP port. A browser
/// names the page behind each request in its Origin header, so a page from anywhere else, opened on any machine of
/// the network (the operator's own included, where it arrives from the loopback address), is told apart from the web
/// remote and the guest page. Requests without an Origin come from programs and scripts rather than from a page, and
/// pass. Any thread.
///
/// The Origin alone is not enough: a page under a name of its own that resolves to this machine (rebinding its name
/// in the DNS) is, to the browser, the same origin as the host it names, and sends no Origin at all on a GET. So the
/// host that a request names is checked first: an address, "localhost", or one of this machine's own names.
namespace pageOrigin {

/// The settings key of the names, besides the machine's own, under which the operator reaches the program.
inline constexpr char kHostNamesSetting[] = "remote/hostNames";

/// The names that a request may give as its host: the machine's host name (and, when it is fully qualified, its first
/// label), with and without ".local", and those that the operator lists in the settings file. Lower case, without a
/// trailing dot. Read from the settings each time.
QStringList ownHostNames();
/// The same for a machine called @p machineName.
QStringList ownHostNames(const QString& machineName);

/// Whether @p host (a name or an address, without a port) is this machine as a page may name it: an IP address,
/// "localhost", or one of @p ownNames. Compared without case and without a trailing dot. An empty host passes: a
/// browser always names one, so a request without comes from a program.
bool isOwnHost(const QString& host, const QStringList& ownNames);

/// The same for a Host header, the host with its port ("[::1]:9088"). A header that is not one host, such as two
/// Host lines joined, fails.
bool isOwnHostHeader(const QString& header, const QStringList& ownNames);

/// Whether a request whose Origin header reads @p origin (empty when it has none) comes from a page that was served
/// from @p pageHost at @p pagePort, the host and port that the request itself was sent to.
bool isOwnPage(const QString& origin, const QString& pageHost, int pagePort);

/// The same for an HTTP request, which was sent to the host and port of its Host header: the pages' own.
bool isOwnPage(const QString& origin, const QString& hostHeader);

/// Whether @p line (one line, without its line end) is one that a browser sends with a request: a request line
/// ("POST / HTTP/1.1") or a header that every request carries, such as "Host:" or "Origin:". A page can make a
/// browser send such lines to any port of the machine; a port that reads a protocol of its own closes on them.
bool looksLikeHttp(QByteArrayView line);

} // namespace pageOrigin
} // namespace sorvane
