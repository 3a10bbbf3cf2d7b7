/*
 * Holds the repetition settings that rows and their floors share, and a floor that times one
 * memcpy of a 1920 × 1080 canvas per iteration, with both images made before the loop.
 */
#include "Floors.h"

#include "core/Painting.h"

#include <QImage>

#include <cstring>

namespace sorvane::bench {

void repeatedBesideFloor(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Repetitions(kRepetitions)->MinTime(kRepetitionSeconds);
}

void repeatedBesideFloorAsCounted(benchmark::internal::Benchmark* benchmark)
{
    // No minimum time here: the library does not accept one beside a fixed iteration count.
    benchmark->Repetitions(kCountedRepetitions);
}

void copyFullHdFrame(benchmark::State& state)
{
    const QImage from = makeCanvas({1920, 1080});
    QImage to = makeCanvas(from.size());
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        // Nothing reads the copy, so without this the compiler could drop it.
        benchmark::ClobberMemory();
    }
}

} // namespace sorvane::bench
