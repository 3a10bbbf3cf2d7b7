#pragma once

#include <QString>

namespace sorvane {

/// Which web pages may drive the HTTP and WebSocket ports: the program's own, served by its HTTP port. A browser
/// names the page behind each request in its Origin header, so a page from anywhere else, opened on any machine of
/// the network (the operator's own included, where it arrives from the loopback address), is told apart from the web
/// remote and the guest page. Requests without an Origin come from programs and scripts rather than from a page, and
/// pass. Any thread.
namespace pageOrigin {

/// Whether a request whose Origin header reads @p origin (empty when it has none) comes from a page that was served
/// from @p pageHost at @p pagePort, the host and port that the request itself was sent to.
bool isOwnPage(const QString& origin, const QString& pageHost, int pagePort);

/// The same for an HTTP request, which was sent to the host and port of its Host header: the pages' own.
bool isOwnPage(const QString& origin, const QString& hostHeader);

} // namespace pageOrigin
} // namespace sorvane
