#pragma once

#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"

#include <vector>

namespace sorvane {

/// The main window's own actions: load a media file, take preview to program, start and stop streaming.
std::vector<HttpRoute> debugRoutes(const ApiContext& api);

} // namespace sorvane
