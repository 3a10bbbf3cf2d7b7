/*
 * Keeps the routes in the order they were added and hands a request to the first whose method and
 * path match exactly. What a handler throws becomes an error reply here.
 */
#include "remote/RouteTable.h"

#include "remote/JsonBody.h"

#include <exception>

namespace sorvane {

void RouteTable::add(const QString& method, const QString& path, HttpHandler handler)
{
    // Upper case to match the parsed request's method, since dispatch() compares exactly.
    m_routes.push_back({method.toUpper(), path, std::move(handler)});
}

void RouteTable::add(const std::vector<HttpRoute>& routes)
{
    for (const HttpRoute& route : routes)
        add(route.method, route.path, route.handler);
}

HttpResponse RouteTable::dispatch(const HttpRequest& request) const
{
    for (const HttpRoute& route : m_routes) {
        if (route.method != request.method || route.path != request.path)
            continue;
        // BodyValueError is caught first, so a peer's bad value gives 400 and other exceptions
        // give 500.
        try {
            return route.handler(request);
        } catch (const BodyValueError& error) {
            return HttpResponse::error(400, error.what());
        } catch (const std::exception& error) {
            return HttpResponse::error(500, error.what());
        } catch (...) {
            return HttpResponse::error(500, "Internal error");
        }
    }
    // The path was read byte for byte; its bytes are shown as the UTF-8 that a browser sends.
    return HttpResponse::error(404, "Not Found: " + QString::fromUtf8(request.path.toLatin1()).toStdString());
}

} // namespace sorvane
