/*
 * Times a scope's whole update in three modes: a noise picture is reduced to a grid, and the grid
 * is drawn into a small image. All three buffers are reused between iterations.
 */
#include "app/monitors/Scopes.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

/// Noise is the hardest picture: its points fall all over the scope.
void scopeUpdate(benchmark::State& state, ScopeMode mode)
{
    QImage picture(1920, 1080, QImage::Format_RGBA8888);
    // The fixed seed gives the same noise in every run; the count is in 32-bit values, here 1920 ×
    // 1080 = 2,073,600, one per pixel.
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(picture.bits()), picture.sizeInBytes() / 4);
    QImage scope(512, 300, QImage::Format_RGB32);
    ScopeGrid grid;
    for (auto _ : state) {
        grid.reduce(picture.constBits(), picture.width(), picture.height(), int(picture.bytesPerLine()));
        renderScope(mode, grid, scope);
    }
}
BENCHMARK_CAPTURE(scopeUpdate, waveform, ScopeMode::Waveform)->Name("Monitors/Waveform");
BENCHMARK_CAPTURE(scopeUpdate, vectorscope, ScopeMode::Vectorscope)->Name("Monitors/Vectorscope");
BENCHMARK_CAPTURE(scopeUpdate, parade, ScopeMode::Parade)->Name("Monitors/Parade");

} // namespace
} // namespace sorvane
