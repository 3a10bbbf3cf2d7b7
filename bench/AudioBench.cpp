#include "Allocations.h"
#include "Floors.h"
#include "audio/AudioRig.h"
#include "audio/mixer/AudioMixerPanel.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>

namespace sorvane {
namespace {

using Block = std::array<float, kDefaultFramesPerBuffer * kStereo>;

/// Runs @p work as the benchmark and reports how often it allocated.
template <typename Work>
void measure(benchmark::State& state, Work work)
{
    work();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = allocationCount();
        work();
        allocations += allocationCount() - before;
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

/// The block lasts 5333 µs.
void mixFullTable(benchmark::State& state)
{
    test::AudioRig rig;
    for (int i = 0; i < AudioCallback::MAX_SOURCES; ++i)
        rig.engine.setVolumeDb(rig.addInput(test::stereoTone(440, 0.1f))->id(), -6.0f);
    Block block;
    measure(state, [&] {
        AudioCallback::process(nullptr, block.data(), kDefaultFramesPerBuffer, nullptr, 0, &rig.engine.callback());
    });
}
BENCHMARK(mixFullTable)->Name("Audio/Mix32Inputs")->Unit(benchmark::kMicrosecond)->Apply(bench::repeatedBesideFloor);

void multiplyAndAdd(benchmark::State& state)
{
    const std::vector inputs(AudioCallback::MAX_SOURCES, test::stereoTone(440, 0.1f));
    measure(state, [&] {
        Block block{};
        for (const std::vector<float>& input : inputs) {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] += 0.5f * input[i];
        }
        benchmark::DoNotOptimize(block);
    });
}
BENCHMARK(multiplyAndAdd)
    ->Name("Audio/Mix32Inputs.floor")
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::repeatedBesideFloor);

void idlePreMixerStrip(benchmark::State& state)
{
    AudioPreMixer::Channel channel(1);
    AudioPreMixer::Bus bus("Program");
    measure(state, [&] {
        const std::vector<float>& block = channel.process(kDefaultFramesPerBuffer);
        bus.mixIn(block.data(), int(block.size()));
        bus.take(int(block.size()));
    });
}
BENCHMARK(idlePreMixerStrip)->Name("Audio/IdlePreMixerStrip")->Unit(benchmark::kMicrosecond);

/// Every level changes on every tick. With an argument of 1 the time includes the repaint that follows.
void updateMeters(benchmark::State& state)
{
    AudioLevels levels;
    AudioMixerPanel::Channels channels;
    for (SourceId id = 1; id <= 16; ++id) {
        levels.channels.push_back({id});
        channels.emplace_back(id, "Input");
    }
    AudioMixerPanel panel;
    panel.setChannels(channels);
    panel.resize(1920, panel.height());
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return state.SkipWithError("The panel does not appear");

    int tick = 0;
    for (auto _ : state) {
        const float level = 0.1f * float(1 + ++tick % 9);
        levels.masterPeakLeft = levels.masterPeakRight = level;
        for (ChannelLevel& channel : levels.channels)
            channel.peakLeft = channel.peakRight = level;
        panel.updateMeters(levels);

        if (!state.range(0))
            state.PauseTiming();
        QCoreApplication::processEvents();
        if (!state.range(0))
            state.ResumeTiming();
    }
}
BENCHMARK(updateMeters)->Name("Audio/UpdateMeters16Strips")->ArgName("painted")->DenseRange(0, 1)->Iterations(300);

} // namespace
} // namespace sorvane
