#pragma once

#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"

#include <QString>

#include <vector>

namespace sorvane {

/// Named stream outputs, the main recording, the virtual camera, input volumes and audio levels.
std::vector<HttpRoute> outputRoutes(const ApiContext& api);

/// Whether a peer may write to @p target, a path or a "file:" URL: not when that names an existing file of
/// another kind than @p suffix, which a stream or a recording would overwrite.
bool mayWriteTo(const QString& target, const QString& suffix);

} // namespace sorvane
