#include "Allocations.h"
#include "audio/AudioRig.h"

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
BENCHMARK(mixFullTable)->Name("Audio/Mix32Inputs")->Unit(benchmark::kMicrosecond);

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
BENCHMARK(multiplyAndAdd)->Name("Audio/Mix32Inputs.floor")->Unit(benchmark::kMicrosecond);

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

} // namespace
} // namespace sorvane
