// Benchmarks are named "<Module>/<Case>". One named "<Module>/<Case>.floor" does the same work with nothing of
// Sorvane in the way (bare OpenGL, memcpy, the ffmpeg program), so that the two compare on any machine.

#include "FloorTable.h"
#include "core/Logger.h"
#include "support/TestApplication.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // With the program's scheduling, for a show that keeps its pace on a busy machine.
    const sorvane::test::TestApplication application(argc, argv, sorvane::test::TestApplication::Start::AsTheProgram);
    sorvane::Logger::get()->set_level(spdlog::level::err);

    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    sorvane::bench::FloorTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
}
