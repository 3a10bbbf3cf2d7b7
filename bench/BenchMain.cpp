// Benchmarks are named "<Module>/<Case>". One named "<Module>/<Case>.floor" does the same work with nothing of
// Sorvane in the way (bare OpenGL, memcpy, the ffmpeg program), so that the two compare on any machine.

#include "FloorTable.h"
#include "core/Logger.h"
#include "support/TestApplication.h"

#include <benchmark/benchmark.h>

#include <vector>

int main(int argc, char** argv)
{
    // The repetitions of all rows run in a shuffled order, so that a row and its floor share whatever else the
    // machine does meanwhile. A later --benchmark_enable_random_interleaving=false runs them one row after the other.
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleaved.data());
    arguments.push_back(nullptr);
    int count = argc + 1;
    benchmark::Initialize(&count, arguments.data());
    // With the program's scheduling, for a show that keeps its pace on a busy machine.
    const sorvane::test::TestApplication application(count, arguments.data(),
                                                     sorvane::test::TestApplication::Start::AsTheProgram);
    sorvane::Logger::get()->set_level(spdlog::level::err);

    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    sorvane::bench::FloorTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
}
