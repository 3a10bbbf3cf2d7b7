#pragma once

#include <benchmark/benchmark.h>

namespace sorvane::bench {

/// Copies one full HD picture: the least that any handling of a whole frame costs. Called by the benchmark library.
void copyFullHdFrame(benchmark::State& state);

} // namespace sorvane::bench
