#include "core/Time.h"
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/runtime/DesignerSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace sorvane::designer {
namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 16ms;

/// Unlike the clock on the wall, this does not count the time given to other programs.
double processorMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

std::chrono::milliseconds entranceLength(const DesignerTemplate& document)
{
    int length = 0;
    if (const Storyboard* entrance = document.findStoryboard(StoryboardKind::TransitionIn)) {
        for (const Transition& transition : entrance->transitions)
            length = std::max(length, transition.delay + transition.duration);
    }
    return std::chrono::milliseconds(length);
}

/// Times the frames at rest; the counters describe those of the entrance before, which starts from a cold cache.
void play(benchmark::State& state, const PremiumTemplateEntry* entry)
{
    auto document = entry->build();
    const TimePoint entranceEnd(entranceLength(*document) + kTick);
    TimePoint now;
    DesignerSource source(1, "Bench", std::move(document), [&now] { return now; });
    source.start();

    std::vector<double> frameMs;
    for (; now <= entranceEnd; now += kTick) {
        const double began = processorMs();
        benchmark::DoNotOptimize(source.acquireFrame());
        frameMs.push_back(processorMs() - began);
    }
    std::ranges::sort(frameMs);
    state.counters["entrance_p95_ms"] = frameMs[frameMs.size() * 95 / 100];
    state.counters["entrance_max_ms"] = frameMs.back();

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
