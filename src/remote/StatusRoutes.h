#pragma once

#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"

#include <vector>

namespace sorvane {

/// Status, scenes, tally and inputs, and the scene, transition and input commands, which only acknowledge.
std::vector<HttpRoute> statusRoutes(const ApiContext& api);

} // namespace sorvane
