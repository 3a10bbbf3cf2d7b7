/*
 * Times turning a full HD canvas into a frame beside a plain copy of as large a canvas; canvas and
 * pool are made once, before the loop.
 */
#include "Floors.h"
#include "core/Painting.h"
#include "sources/FrameImage.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

void frameFromCanvas(benchmark::State& state)
{
    QImage canvas = makeCanvas({1920, 1080});
    // The temporary painter dies at the end of this statement, so painting is over before the loop
    // reads the canvas.
    QPainter(&canvas).fillRect(100, 800, 1200, 160, QColor(20, 40, 120, 200));
    FramePool pool;
    for (auto _ : state)
        benchmark::DoNotOptimize(frameFromImage(canvas, &pool));
}
BENCHMARK(frameFromCanvas)->Name("Sources/FrameFromCanvas")->Apply(bench::repeatedBesideFloor);

BENCHMARK(bench::copyFullHdFrame)->Name("Sources/FrameFromCanvas.floor")->Apply(bench::repeatedBesideFloor);

} // namespace
} // namespace sorvane
