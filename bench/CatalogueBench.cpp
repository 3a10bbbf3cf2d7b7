#include "core/Time.h"
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/runtime/DesignerSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sorvane::designer {
namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 16ms;

std::chrono::milliseconds entranceLength(const DesignerTemplate& document)
{
    int length = 0;
    if (const Storyboard* entrance = document.findStoryboard(StoryboardKind::TransitionIn)) {
        for (const Transition& transition : entrance->transitions)
            length = std::max(length, transition.delay + transition.duration);
    }
    return std::chrono::milliseconds(length);
}

/// What each frame of the entrance takes from a cold cache, in ascending order. A frame counts with its best of
/// several runs, which leaves out what other programs took from it.
std::vector<double> entranceFrameMs(const PremiumTemplateEntry& entry)
{
    constexpr int kRuns = 3;
    std::vector<double> frameMs(size_t(entranceLength(*entry.build()) / kTick) + 2, HUGE_VAL);
    for (int run = 0; run < kRuns; ++run) {
        TimePoint now;
        DesignerSource source(1, "Bench", entry.build(), [&now] { return now; });
        source.start();
        for (double& best : frameMs) {
            const TimePoint began = steadyNow();
            benchmark::DoNotOptimize(source.acquireFrame());
            best = std::min(best, millisecondsBetween(began, steadyNow()));
            now += kTick;
        }
    }
    std::ranges::sort(frameMs);
    return frameMs;
}

/// Times the frames at rest; the counters describe those of the entrance.
void play(benchmark::State& state, const PremiumTemplateEntry* entry)
{
    const std::vector<double> frameMs = entranceFrameMs(*entry);
    state.counters["entrance_p95_ms"] = frameMs[frameMs.size() * 95 / 100];
    state.counters["entrance_max_ms"] = frameMs.back();

    TimePoint now;
    DesignerSource source(1, "Bench", entry->build(), [&now] { return now; });
    source.start();
    now += 1min;
    source.acquireFrame();
    for (auto _ : state) {
        now += kTick;
        benchmark::DoNotOptimize(source.acquireFrame());
    }
}

const bool kRegistered = [] {
    constexpr int kFramesAtRest = 600;
    for (const PremiumTemplateEntry& entry : premiumTemplateCatalogue()) {
        const QByteArray name = "Catalogue/" + entry.id.toUtf8();
        benchmark::RegisterBenchmark(name.constData(), play, &entry)->Iterations(kFramesAtRest);
    }
    return true;
}();

} // namespace
} // namespace sorvane::designer
