#pragma once

#include "core/Logger.h"
#include "core/RateBudget.h"
#include "core/Time.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace sorvane {

/// The lines that one peer makes us write, kept from filling the log and from turning it over. Of the lines of one
/// kind (one format), a peer has a few written at once and then one a second; the others are held back and counted,
/// and the next line written of that kind says how many it stands for: "... (12 more like it)". What is still held
/// back when the peer is done is written by flush(), or when this is destroyed. Any thread.
class PeerLog {
public:
    static constexpr double kBurst = 5;
    static constexpr double kLinesPerSecond = 1;

    explicit PeerLog(TimeSource now = steadyNow) : m_now(std::move(now)) {}
    PeerLog(const PeerLog&) = delete;
    PeerLog& operator=(const PeerLog&) = delete;
    ~PeerLog() { flush(); }

    template <typename... Args>
    void log(spdlog::level::level_enum level, fmt::format_string<Args...> format, Args&&... args)
    {
        const fmt::string_view kind = format;
        write({kind.data(), kind.size()}, level, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Lines told apart by @p kind rather than by their format.
    template <typename... Args>
    void logAs(std::string_view kind, spdlog::level::level_enum level, fmt::format_string<Args...> format,
               Args&&... args)
    {
        write(kind, level, fmt::format(format, std::forward<Args>(args)...));
    }

    template <typename... Args>
    void info(fmt::format_string<Args...> format, Args&&... args)
    {
        log(spdlog::level::info, format, std::forward<Args>(args)...);
    }

    template <typename... Args>
    void warn(fmt::format_string<Args...> format, Args&&... args)
    {
        log(spdlog::level::warn, format, std::forward<Args>(args)...);
    }

    template <typename... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args)
    {
        log(spdlog::level::debug, format, std::forward<Args>(args)...);
    }

    /// Writes the last line held back of each kind, with the count of the others.
    void flush();

private:
    struct Kind {
        RateBudget budget{kLinesPerSecond, kBurst};
        int held = 0;
        spdlog::level::level_enum level = spdlog::level::info;
        std::string lastHeld;
    };

    void write(std::string_view kind, spdlog::level::level_enum level, std::string line);

    TimeSource m_now;
    std::mutex m_mutex;
    std::map<std::string, Kind, std::less<>> m_kinds; ///< By format: a handful, fixed by the code.
};

} // namespace sorvane
