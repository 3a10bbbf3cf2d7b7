/*
 * Times single frame requests to a title of a bar with text over it, after the title was started
 * and at once told to hide.
 */
#include "titles/TitleLayout.h"
#include "titles/TitleSource.h"

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

void lowerThirdStep(benchmark::State& state)
{
    TitleLayout layout(1920, 1080);
    layout.addElement({.type = TitleElementType::Rect, .rect = {40, 756, 1400, 200}});
    layout.addElement({.text = "Lower Third Text", .rect = {40, 810, 700, 90}, .fontSize = 48});
    TitleSource title(1, "Title", 1920, 1080);
    title.setCanvas(std::move(layout), 1, 1, std::numeric_limits<int>::max());
    title.start();
    title.hide();
    // DoNotOptimize keeps the compiler from discarding a frame nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(title.acquireFrame());
}
BENCHMARK(lowerThirdStep)->Name("Titles/LowerThirdStep");

} // namespace
} // namespace sorvane
