#include "FloorTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace sorvane::bench {
namespace {

constexpr std::string_view kFloorSuffix = ".floor";

std::vector<std::string> split(const std::string& name)
{
    std::vector<std::string> parts;
    std::istringstream stream(name);
    for (std::string part; std::getline(stream, part, '/');)
        parts.push_back(part);
    return parts;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string result;
    for (const std::string& part : parts)
        result += (result.empty() ? "" : "/") + part;
    return result;
}

bool isTimingOption(const std::string& part)
{
    return part == "process_time" || part == "real_time" || part == "manual_time" || part.starts_with("iterations:") ||
           part.starts_with("repeats:") || part.starts_with("min_time:");
}

bool isFloor(const std::string& name)
{
    const std::vector<std::string> parts = split(name);
    return parts.size() > 1 && parts[1].ends_with(kFloorSuffix);
}

} // namespace

std::string comparableName(const std::string& name)
{
    std::vector<std::string> parts = split(name);
    std::erase_if(parts, isTimingOption);
    return join(parts);
}

std::string floorName(const std::string& name)
{
    std::vector<std::string> parts = split(name);
    if (parts.size() > 1)
        parts[1] += kFloorSuffix;
    return join(parts);
}

Repeated summarise(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::ranges::sort(times);
    // Quantiles between neighbouring times, as a spreadsheet's QUARTILE gives them.
    const auto quantile = [&times](double share) {
        const double at = share * double(times.size() - 1);
        const auto below = size_t(at);
        const size_t above = std::min(below + 1, times.size() - 1);
        return times[below] + (times[above] - times[below]) * (at - double(below));
    };
    const double median = quantile(0.5);
    return {median, median > 0 ? (quantile(0.75) - quantile(0.25)) / median : 0};
}

void FloorTable::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_milliseconds[comparableName(run.benchmark_name())].push_back(seconds * 1e3);
    }
}

void FloorTable::Finalize()
{
    ConsoleReporter::Finalize();
    const auto spreadOf = [](const Repeated& times, size_t count) {
        return count > 1 ? fmt::format("{:.0f} %", times.spread * 100) : std::string("-");
    };
    std::string table = fmt::format("\n{:<44} {:>12} {:>7} {:>12} {:>7} {:>7}\n", "Benchmark", "ms", "spread",
                                    "floor ms", "spread", "ratio");
    for (const auto& [name, times] : m_milliseconds) {
        if (isFloor(name))
            continue;
        const Repeated own = summarise(times);
        const auto floor = m_milliseconds.find(floorName(name));
        if (floor == m_milliseconds.end()) {
            table += fmt::format("{:<44} {:>12.3f} {:>7} {:>12} {:>7} {:>7}\n", name, own.median,
                                 spreadOf(own, times.size()), "-", "-", "-");
            continue;
        }
        const Repeated floorTimes = summarise(floor->second);
        table += fmt::format("{:<44} {:>12.3f} {:>7} {:>12.3f} {:>7} {:>7.2f}\n", name, own.median,
                             spreadOf(own, times.size()), floorTimes.median, spreadOf(floorTimes, floor->second.size()),
                             own.median / floorTimes.median);
    }
    std::fputs(table.c_str(), stdout);
}

} // namespace sorvane::bench
