#pragma once

#include <benchmark/benchmark.h>

namespace sorvane::bench {

/// How often a row with a floor and its floor are each measured. The run shuffles the repetitions of all rows
/// together, so that a row and its floor meet the same changes of the machine's load, and the table gives the median
/// of each with its spread.
inline constexpr int kRepetitions = 12;
inline constexpr double kRepetitionSeconds = 0.25;

/// For a row with a floor and for the floor: repeated, each repetition running at least kRepetitionSeconds.
/// Called by the benchmark library, as in BENCHMARK(...)->Apply(bench::repeatedBesideFloor).
void repeatedBesideFloor(benchmark::internal::Benchmark* benchmark);

/// The same for a row whose iterations are counted in its registration, such as a whole clip each, repeated
/// kCountedRepetitions times.
inline constexpr int kCountedRepetitions = 8;
void repeatedBesideFloorAsCounted(benchmark::internal::Benchmark* benchmark);

/// Copies one full HD picture: the least that any handling of a whole frame costs. Called by the benchmark library.
void copyFullHdFrame(benchmark::State& state);

} // namespace sorvane::bench
