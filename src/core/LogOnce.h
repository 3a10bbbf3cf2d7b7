#pragma once

#include "core/Logger.h"

#include <string>
#include <utility>

namespace sorvane {

/// Logs @p message unless this process has logged the same one lately. Any thread.
void logOnce(spdlog::level::level_enum level, const std::string& message);

/// For a fault in a file or in what a peer sent, which would otherwise be reported again with every frame.
template <typename... Args>
void warnOnce(fmt::format_string<Args...> format, Args&&... args)
{
    logOnce(spdlog::level::warn, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace sorvane
