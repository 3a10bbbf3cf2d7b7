#pragma once

#include "remote/HttpMessage.h"

#include <vector>

namespace sorvane {

/// Requests to handlers, by exact method and path. The earliest matching route wins. GUI thread only.
class RouteTable {
public:
    /// The method is upper-cased; nothing checks for duplicates.
    void add(const QString& method, const QString& path, HttpHandler handler);
    void add(const std::vector<HttpRoute>& routes);

    /// 404 without a route, 400 with the text of a value the client got wrong, 500 with that of anything else thrown.
    HttpResponse dispatch(const HttpRequest& request) const;

    size_t size() const { return m_routes.size(); }

private:
    std::vector<HttpRoute> m_routes;
};

} // namespace sorvane
