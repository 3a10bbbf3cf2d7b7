/*
 * Keeps hashes of logged messages under one lock and logs those not among them.
 */
#include "core/LogOnce.h"

#include <mutex>
#include <unordered_set>

namespace sorvane {

void logOnce(spdlog::level::level_enum level, const std::string& message)
{
    constexpr size_t kMostRemembered = 4096;
    static std::mutex mutex;
    static std::unordered_set<size_t> logged;

    const std::scoped_lock lock(mutex);
    // Bounds the memory; after clearing, an old message can be logged again.
    if (logged.size() >= kMostRemembered)
        logged.clear();
    if (logged.insert(std::hash<std::string>{}(message)).second)
        Logger::get()->log(level, "{}", message);
}

} // namespace sorvane
