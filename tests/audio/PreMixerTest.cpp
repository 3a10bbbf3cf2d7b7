/*
 * Pushes hand-made samples into channels, buses and sound processors and compares what comes out,
 * calling them directly so that blocks and timing are exact. The processors work in place on
 * interleaved stereo and take their count in samples. The compressor and the gate react at once
 * until they are given a sample rate, so levels and pace are checked apart. The mixer runs by
 * itself once started and hands its blocks to a callback, so its test has to wait.
 */
#include "audio/AudioPreMixer.h"
#include "core/Decibels.h"
#include "support/SoundSource.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <numeric>

namespace sorvane {
namespace {

using namespace testing;
using Samples = std::vector<float>;

constexpr float kCentre = 0.70710678f;

auto samplesNear(Samples expected)
{
    return Pointwise(FloatNear(1e-4f), std::move(expected));
}

void push(PreMixerChannel& channel, const Samples& samples, int channels = kStereo)
{
    channel.pushSamples(samples.data(), int(samples.size()) / channels, channels);
}

template <typename Processor>
Samples processed(Processor& processor, Samples block)
{
    processor.process(block.data(), int(block.size()));
    return block;
}

/// What the processor does to a tone once it has settled, in dB.
template <typename Processor>
float responseDb(Processor processor, double hertz, float amplitude = 0.1f)
{
    const Samples tone = test::stereoTone(hertz, amplitude);
    // The first pass lets the state settle and its result is dropped; the second is measured. The
    // processor is a copy, so the caller's stays fresh for the next tone.
    processed(processor, tone);
    const auto energy = [](const Samples& s) { return std::inner_product(s.begin(), s.end(), s.begin(), 0.0); };
    return gainToDb(float(std::sqrt(energy(processed(processor, tone)) / energy(tone))));
}

TEST(PreMixerChannel, FoldsAnyLayoutToStereoAndPansWithConstantPower)
{
    PreMixerChannel channel(1);
    push(channel, {1.0f}, 1);
    push(channel, {0.2f, 0.5f, 0.6f}, 3);
    // Channels go alternately left and right and are averaged: 0.2 and 0.6 give 0.4 on the left,
    // while 0.5 is alone on the right. The third frame finds the queue empty.
    EXPECT_THAT(channel.process(3), samplesNear({kCentre, kCentre, 0.4f * kCentre, 0.5f * kCentre, 0, 0}));
    EXPECT_FLOAT_EQ(channel.peak.left, kCentre);

    channel.pan = 1.0f;
    channel.volumeDb = -20.0f;
    push(channel, {1.0f, 0.5f});
    EXPECT_THAT(channel.process(1), samplesNear({0.0f, 0.05f}));
}

TEST(PreMixerChannel, ConsumesItsQueueWhileSilenced)
{
    using Mode = PreMixerChannel::ActivationMode;
    const struct {
        bool mute;
        Mode mode;
        bool flag;
        float expected;
    } cases[] = {{true, Mode::AlwaysOn, false, 0},
                 {false, Mode::Off, true, 0},
                 {false, Mode::WhileFlagSet, false, 0},
                 {false, Mode::WhileFlagSet, true, kCentre}};

    PreMixerChannel channel(1);
    for (const auto& each : cases) {
        channel.mute = each.mute;
        channel.activationMode = each.mode;
        channel.activationFlag = each.flag;
        push(channel, {1.0f, 1.0f});
        // One frame goes in and two are asked for, so frames that stayed queued in a silenced
        // round would turn up in a later one.
        EXPECT_THAT(channel.process(2), samplesNear({each.expected, each.expected, 0, 0}));
    }
}

TEST(PreMixerChannel, DelaysExactlyAcrossBlocksAndQueueCompaction)
{
    constexpr int kDelay = 48;
    constexpr int kFrames = 1000;
    PreMixerChannel channel(1);
    channel.pan = -1.0f;
    channel.setDelay(kDelay);

    Samples ramp(kFrames);
    // A sample is worth its own frame number, so at frame 1000 the value has to be 952. Hard left
    // has a gain of exactly 1 and floats hold whole numbers of this size exactly, so no tolerance
    // is needed.
    for (int first = 0; first < 50 * kFrames; first += kFrames) {
        std::iota(ramp.begin(), ramp.end(), float(first));
        push(channel, ramp, 1);
        const Samples& block = channel.process(kFrames);
        for (int frame = 0; frame < kFrames; ++frame)
            ASSERT_EQ(block[frame * kStereo], float(std::max(first + frame - kDelay, 0)));
    }

    channel.setDelay(-5);
    EXPECT_EQ(channel.delayFrames(), 0);
}

TEST(PreMixerChannel, RunsOnlyTheProcessorsThatAreEnabled)
{
    PreMixerChannel channel(1);
    channel.pan = -1.0f;
    channel.compressorEnabled = true;
    push(channel, {1.0f, 0.005f}, 1);
    EXPECT_THAT(channel.process(2), samplesNear({dbToGain(-15), 0, 0.005f, 0}));

    channel.gateEnabled = true;
    push(channel, {0.005f}, 1);
    EXPECT_THAT(channel.process(1), Each(0.0f));
}

TEST(PreMixerBus, SumsAppliesItsVolumeAndScalesAnOverloadedBlockAsAWhole)
{
    const Samples block{1.0f, -0.5f};
    PreMixerBus bus("Test");
    bus.mixIn(block.data(), 2);
    bus.mixIn(block.data(), 2);
    // The sum is 2 and -1. Halving both keeps their proportion, where clipping would have left -1
    // on the right. Past what was mixed in there is silence.
    EXPECT_THAT(bus.take(4), ElementsAre(1.0f, -0.5f, 0.0f, 0.0f));
    EXPECT_EQ(bus.peak.right, 0.5f);

    bus.volumeDb = -20.0f;
    bus.mixIn(block.data(), 2);
    EXPECT_THAT(bus.take(2), samplesNear({0.1f, -0.05f}));
}

TEST(AudioPreMixer, PublishesTheSoloedChannelsOfTheProgramBusAndRestarts)
{
    AudioPreMixer mixer;
    for (const SourceId id : {1, 2, 3}) {
        mixer.addChannel(id);
        mixer.findChannel(id)->pan = -1.0f;
        push(*mixer.findChannel(id), {0.1f * float(id)}, 1);
    }
    mixer.findChannel(1)->solo = true;
    mixer.findChannel(2)->solo = true;
    // This takes the second channel off the program bus although it is soloed. The third is not
    // soloed, so the 0.1 of the first is heard alone.
    mixer.findChannel(2)->busMask = 0b10;

    std::atomic<float> lastHeard = 0.0f;
    mixer.setOutputCallback([&](const float* samples, int count) {
        EXPECT_EQ(count, 128);
        if (samples[0] != 0.0f)
            lastHeard = samples[0];
    });
    mixer.start(48000, 64);
    ASSERT_TRUE(test::waitFor([&] { return lastHeard != 0.0f; }));
    mixer.stop();
    EXPECT_FLOAT_EQ(lastHeard, 0.1f);

    // The channel that was skipped kept its samples.
    mixer.removeChannel(1);
    mixer.findChannel(2)->solo = false;
    mixer.start(48000, 64);
    EXPECT_TRUE(test::waitFor([&] { return lastHeard == 0.1f * 3.0f; }));
}

TEST(ThreeBandEq, EachBandShapesItsPartOfTheSpectrum)
{
    // A shelf gives half its gain in dB at its corner, hence the 3 of bands 0 and 2 at 1 kHz; band
    // 1 is a bell with its full 6 there. Numbers outside 0 to 2 change nothing.
    const struct {
        int band;
        float at20Hz, at1kHz, at20kHz;
    } cases[] = {{0, 6, 3, 0}, {1, 0, 6, 0}, {2, 0, 3, 6}, {3, 0, 0, 0}, {-1, 0, 0, 0}};

    for (const auto& each : cases) {
        SCOPED_TRACE(each.band);
        ThreeBandEq eq;
        eq.setBand(each.band, {.frequency = 1000, .gainDb = 6, .q = 1});
        EXPECT_NEAR(responseDb(eq, 20), each.at20Hz, 0.05);
        EXPECT_NEAR(responseDb(eq, 1000), each.at1kHz, 0.05);
        EXPECT_NEAR(responseDb(eq, 20000), each.at20kHz, 0.05);
    }
}

TEST(ThreeBandEq, KeepsFrequencyAndQInRange)
{
    const auto impulseResponse = [](ThreeBandEq::BandParams params) {
        ThreeBandEq eq;
        eq.setBand(1, params);
        return processed(eq, {1, 1, 0, 0, 0, 0});
    };
    // 5 Hz is raised to 20. Next, 30 kHz comes down to just below half the sample rate and a Q of
    // 0 goes up to 0.1, as the filter formulas break down at such values.
    EXPECT_EQ(impulseResponse({5, 6, 1}), impulseResponse({20, 6, 1}));
    EXPECT_THAT(impulseResponse({30000, 6, 0}), samplesNear(impulseResponse({0.499f * 48000, 6, 0.1f})));
}

TEST(Compressor, ReducesAboveTheThresholdAtThePaceOfItsAttackAndRelease)
{
    Compressor instant;
    // Both sides share one gain, set by the louder: 1.0 is brought down by 15 dB, a factor of
    // 0.178, and 0.5 with it.
    EXPECT_THAT(processed(instant, {1.0f, 0.5f, 0.03f, 0.0f}), samplesNear({0.1778f, 0.0889f, 0.03f, 0.0f}));

    Compressor timed;
    timed.setSampleRate(48000);
    // 480 frames are 10 ms, one time constant of the attack, which covers 63% of the 15 dB: 9.48.
    // The 100 ms of silence that follow leave 37% of that, 3.49.
    processed(timed, Samples(480 * kStereo, 1.0f));
    const float afterAttack = -15.0f * (1.0f - std::exp(-1.0f));
    EXPECT_NEAR(timed.gainReductionDb(), afterAttack, 0.01);
    processed(timed, Samples(4800 * kStereo, 0.0f));
    EXPECT_NEAR(timed.gainReductionDb(), afterAttack * std::exp(-1.0f), 0.01);
}

TEST(NoiseGate, ShutsBelowTheThresholdOnceTheHoldHasPassed)
{
    NoiseGate instant;
    EXPECT_THAT(processed(instant, {0.02f, 0.001f, 0.005f, 0.005f}), ElementsAre(0.02f, 0.001f, 0.0f, 0.0f));

    NoiseGate holding;
    holding.attackMs = holding.releaseMs = 0.001f;
    holding.setSampleRate(48000);
    processed(holding, {0.5f, 0.5f});
    // 2400 frames are the 50 ms of the hold, in which nothing is turned down; the very next frame
    // is.
    EXPECT_THAT(processed(holding, Samples(2400 * kStereo, 0.005f)), Each(0.005f));
    EXPECT_THAT(processed(holding, {0.005f, 0.005f}), samplesNear({0, 0}));
}

TEST(DeEsser, ReducesOnlyLoudSoundInItsBand)
{
    DeEsser deEsser;
    deEsser.prepare(48000);
    EXPECT_NEAR(responseDb(deEsser, 6000, 0.2f), gainToDb(0.595f), 0.2);
    EXPECT_EQ(responseDb(deEsser, 6000, 0.05f), 0.0f);
    EXPECT_EQ(responseDb(deEsser, 200, 0.8f), 0.0f);
}

TEST(ChannelProcessors, LeaveHalfAFrameAndWhatFollowsItAlone)
{
    const auto expectWholeFramesOnly = [](auto processor) {
        Samples block{0.009f, 0.009f, 0.009f, 0.9f};
        // Three samples are one frame and a half, so the third is left as it is. The loud fourth
        // lies beyond the count and would set off the compressor if it were taken in.
        processor.process(block.data(), 3);
        processor.process(nullptr, 2);
        EXPECT_THAT(block, ElementsAre(_, _, 0.009f, 0.9f));
    };
    ThreeBandEq eq;
    eq.setBand(1, {.gainDb = 12});
    NoiseGate gate;
    gate.thresholdDb = 0.0f;
    DeEsser deEsser;
    deEsser.thresholdDb = -90.0f;
    deEsser.prepare(48000);

    expectWholeFramesOnly(eq);
    expectWholeFramesOnly(Compressor());
    expectWholeFramesOnly(gate);
    expectWholeFramesOnly(deEsser);
}

} // namespace
} // namespace sorvane
