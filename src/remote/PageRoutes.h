#pragma once

#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"

#include <vector>

namespace sorvane {

/// The web remote at "/controller" and the guest page at "/call", which names the call server's port.
std::vector<HttpRoute> pageRoutes(const ApiContext& api);

} // namespace sorvane
