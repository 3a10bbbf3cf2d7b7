#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace sorvane::bench {

/// Prints every result as it comes, like the console reporter, and at the end one table that sets each benchmark
/// beside its floor from the same run: "<Module>/<Case>" beside "<Module>/<Case>.floor", each as the median of its
/// repetitions with their spread, and the ratio of the two medians. Called by the benchmark library on the main
/// thread.
class FloorTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, std::vector<double>> m_milliseconds; ///< Keyed by name without the timing options.
};

/// "Engine/Layers.floor/4/process_time/real_time" gives "Engine/Layers.floor/4".
std::string comparableName(const std::string& name);

/// The name of the floor that @p name is measured against: "Engine/Layers/4" gives "Engine/Layers.floor/4".
std::string floorName(const std::string& name);

/// The median of @p times and their spread: the distance between the first and the third quartile as a share of
/// the median, 0 for a single time.
struct Repeated {
    double median = 0;
    double spread = 0;
};
Repeated summarise(std::vector<double> times);

} // namespace sorvane::bench
