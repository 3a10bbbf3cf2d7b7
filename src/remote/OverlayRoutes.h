#pragma once

#include "engine/LayerTransform.h"
#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"

#include <vector>

namespace sorvane {

/// The eight overlay channels: list them, put an image or an input on one, clear, show, hide and place them.
std::vector<HttpRoute> overlayRoutes(const ApiContext& api);

/// The ten fields, keyed "alpha", "cropBottom" ... "x", "y".
Json transformToJson(const LayerTransform& transform);

/// Overwrites the fields that @p json names with a number; "scale" sets both scales and wins over either.
void transformFromJson(const Json& json, LayerTransform& transform);

/// An integer "channel" in 0..7; otherwise false, with the 400 reply in @p reply.
bool parseChannel(const Json& body, int& channel, HttpResponse& reply);

} // namespace sorvane
