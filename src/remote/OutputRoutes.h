#pragma once

#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"

#include <vector>

namespace sorvane {

/// Named stream outputs, the main recording, the virtual camera, input volumes and audio levels.
std::vector<HttpRoute> outputRoutes(const ApiContext& api);

} // namespace sorvane
