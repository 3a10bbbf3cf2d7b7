#include "FloorTable.h"

#include <fmt/format.h>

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

void FloorTable::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_milliseconds[comparableName(run.benchmark_name())] = seconds * 1e3;
    }
}

void FloorTable::Finalize()
{
    ConsoleReporter::Finalize();
    std::string table = fmt::format("\n{:<44} {:>12} {:>12} {:>7}\n", "Benchmark", "ms", "floor ms", "ratio");
    for (const auto& [name, milliseconds] : m_milliseconds) {
        if (isFloor(name))
            continue;
        const auto floor = m_milliseconds.find(floorName(name));
        if (floor == m_milliseconds.end())
            table += fmt::format("{:<44} {:>12.3f} {:>12} {:>7}\n", name, milliseconds, "-", "-");
        else
            table += fmt::format("{:<44} {:>12.3f} {:>12.3f} {:>7.2f}\n", name, milliseconds, floor->second,
                                 milliseconds / floor->second);
    }
    std::fputs(table.c_str(), stdout);
}

} // namespace sorvane::bench
