/*
 * Each line spends from a budget kept for its kind. write() either logs it, with the count of
 * those held since the last one logged, or keeps its text and level in place of the previous held
 * line. flush() then logs what is left, and both hold the mutex while they log.
 */
#include "core/PeerLog.h"

namespace sorvane {
namespace {

void writeLine(spdlog::level::level_enum level, const std::string& line, int others)
{
    if (others > 0)
        Logger::get()->log(level, "{} ({} more like it)", line, others);
    else
        Logger::get()->log(level, "{}", line);
}

} // namespace

void PeerLog::write(std::string_view kind, spdlog::level::level_enum level, std::string line)
{
    const std::scoped_lock lock(m_mutex);
    auto found = m_kinds.find(kind);
    if (found == m_kinds.end())
        found = m_kinds.emplace(std::string(kind), Kind{}).first;
    Kind& entry = found->second;
    // A held line overwrites the one before it, so a flood costs one string per kind, however long
    // it lasts.
    if (!entry.budget.take(m_now())) {
        ++entry.held;
        entry.level = level;
        entry.lastHeld = std::move(line);
        return;
    }
    writeLine(level, line, std::exchange(entry.held, 0));
    entry.lastHeld.clear();
}

void PeerLog::flush()
{
    const std::scoped_lock lock(m_mutex);
    for (auto& [kind, entry] : m_kinds) {
        // The line written here is itself among those held, unlike in write(), hence the minus
        // one: with 13 held, the last goes out as "(12 more like it)", and with one held there is
        // no suffix.
        if (entry.held > 0)
            writeLine(entry.level, std::exchange(entry.lastHeld, {}), std::exchange(entry.held, 0) - 1);
    }
}

} // namespace sorvane
