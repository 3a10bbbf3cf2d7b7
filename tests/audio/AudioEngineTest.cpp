/*
 * Plays the part of the sound device: mix hands the callback a block to fill, and the tests
 * compare the samples, the meters and how much the inputs were asked for. Ids follow the order in
 * which inputs are added, from 1, and settings are made by id. Three tests run the callback on a
 * second thread, to meet removals and tap changes halfway through a block. The last two ask the
 * engine for a real stream through PortAudio.
 */
#include "audio/AudioRig.h"
#include "support/Log.h"
#include "support/SoundCard.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <latch>
#include <limits>
#include <thread>

namespace sorvane {
namespace {

using namespace testing;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

auto samplesNear(std::vector<float> expected)
{
    return Pointwise(FloatNear(1e-6f), std::move(expected));
}

void copyToVector(const float* samples, int count, void* userData)
{
    // The count is in samples, not frames, and a call replaces the previous block rather than
    // adding to it.
    static_cast<std::vector<float>*>(userData)->assign(samples, samples + count);
}

/// Holds a block up, so that a call that fails to wait for it has the time to return.
void linger()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

struct AudioEngineTest : Test, test::AudioRig {};

TEST_F(AudioEngineTest, SumsInputsWithTheirGainsAndMetersThem)
{
    // mix fills the block with 9 beforehand, so zeros show that the engine writes it even without
    // inputs.
    EXPECT_THAT(mix(2), Each(0.0f));

    addInput({0.1f, -0.2f, 0.3f, 0.1f});
    addInput({0.04f, 0.05f});
    engine.addSource(77); // Not in the registry.
    EXPECT_FLOAT_EQ(engine.setVolumeDb(2, 20.0f).value_or(0.0f), 10.0f);

    // 20 dB is a factor of 10 and the second pattern repeats: 0.1 + 0.4 and -0.2 + 0.5 in the
    // first frame, 0.3 + 0.4 and 0.1 + 0.5 in the second.
    EXPECT_THAT(mix(2), samplesNear({0.5f, 0.3f, 0.7f, 0.6f}));
    const AudioLevels levels = engine.levels();
    EXPECT_THAT(levels.channels, ElementsAre(FieldsAre(1, 0.3f, 0.2f), FieldsAre(2, FloatEq(0.4f), FloatEq(0.5f)),
                                             FieldsAre(77, 0.0f, 0.0f)));
    // The master peak is that of the loudest input, not of the sum, which reaches 0.7 and 0.6.
    EXPECT_FLOAT_EQ(levels.masterPeakLeft, 0.4f);
    EXPECT_FLOAT_EQ(levels.masterPeakRight, 0.5f);
}

TEST_F(AudioEngineTest, DeviceAndTapGetTheClampedMixWhileMetersShowTheExcess)
{
    addInput({1.5f, -0.8f, kNan, kInfinity});
    addInput({0.0f, -0.8f});
    std::vector<float> tapped;
    engine.callback().setOutputTap(copyToVector, &tapped);

    // The sums are 1.5, -1.6, NaN and infinity: what is too loud is cut to 1 or -1, and NaN
    // becomes silence.
    EXPECT_THAT(mix(2), ElementsAre(1.0f, -1.0f, 0.0f, 1.0f));
    EXPECT_THAT(tapped, ElementsAre(1.0f, -1.0f, 0.0f, 1.0f));
    EXPECT_EQ(engine.levels().masterPeakLeft, 1.5f);

    engine.callback().clearOutputTap();
    mix(1);
    EXPECT_THAT(tapped, SizeIs(4));
}

TEST_F(AudioEngineTest, SilencedInputsAreDrainedAndOnlyMuteClearsTheMeter)
{
    const auto muted = addInput({0.1f});
    const auto paused = addInput({0.2f});
    const auto stalled = addInput({0.3f});
    // This input has two samples in all, which the first block uses up, so it has nothing for the
    // second.
    addInput({0.4f})->length = 2;
    mix();

    engine.setMute(1, true);
    paused->paused = true;
    stalled->currentState = SourceState::Stalled;
    EXPECT_THAT(mix(4), Each(0.0f));

    // Two samples from the first block and eight from the second: a silenced input is still read,
    // so that it does not come back with old sound.
    for (const auto& input : {muted, paused, stalled})
        EXPECT_EQ(input->floatsRead, 10u);
    EXPECT_THAT(engine.levels().channels, ElementsAre(FieldsAre(1, 0.0f, 0.0f), FieldsAre(2, 0.2f, 0.2f),
                                                      FieldsAre(3, 0.3f, 0.3f), FieldsAre(4, 0.4f, 0.4f)));
    EXPECT_EQ(engine.levels().masterPeakLeft, 0.0f);
}

TEST_F(AudioEngineTest, ShortReadFillsTheStartAndAnOddSampleGoesToBothSides)
{
    // Three samples are one and a half frames. The lone 0.3 serves both sides and the rest of the
    // block is silent.
    addInput({0.1f, 0.2f, 0.3f})->length = 3;
    EXPECT_THAT(mix(3), ElementsAre(0.1f, 0.2f, 0.3f, 0.3f, 0.0f, 0.0f));
}

TEST_F(AudioEngineTest, LongBlocksAndOverstatedReadsStayInsideTheBuffers)
{
    std::vector<float> ramp(20000);
    // No two samples are alike, so a piece that is shifted, repeated or lost shows.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 1.0f - float(i) / float(ramp.size());
    addInput(ramp)->overstatement = 100;

    EXPECT_EQ(mix(10000), ramp);
    EXPECT_EQ(engine.callback().peakLeft(1), 1.0f);
}

TEST_F(AudioEngineTest, VolumeWithoutAFiniteGainIsRefused)
{
    addInput({0.5f});
    engine.setVolumeDb(1, -20.0f);
    // 1000 dB would be a factor of 10^50, beyond what a float holds. A refusal leaves the volume
    // at -20 dB, which turns 0.5 into 0.05.
    for (const float volume : {kNan, kInfinity, 1000.0f}) {
        EXPECT_EQ(engine.setVolumeDb(1, volume), std::nullopt);
        EXPECT_THAT(mix(), Each(FloatEq(0.05f)));
        EXPECT_EQ(engine.preMixer().findChannel(1)->volumeDb, -20.0f);
    }

    engine.setVolumeDb(1, -96.0f);
    EXPECT_THAT(mix(), Each(FloatNear(7.92e-6f, 1e-8f)));
    engine.setVolumeDb(1, -kInfinity);
    EXPECT_THAT(mix(), Each(0.0f));
}

TEST_F(AudioEngineTest, PanSoloDelayAndBusesAreStoredButNotHeard)
{
    addInput({0.25f});
    addInput({0.5f});
    engine.setPan(1, 3.0f);
    engine.setSolo(1, true);
    engine.setDelay(1, 480);
    engine.setBusMask(1, 0x106);

    const AudioPreMixer::Channel& channel = *engine.preMixer().findChannel(1);
    EXPECT_EQ(channel.pan, 1.0f);
    EXPECT_TRUE(channel.solo);
    EXPECT_EQ(channel.delayFrames(), 480);
    EXPECT_EQ(channel.busMask, 6);
    // Solo would have dropped the second input and pan would have parted the two sides; the sum is
    // still 0.25 + 0.5.
    EXPECT_THAT(mix(), Each(0.75f));
}

TEST_F(AudioEngineTest, RemovalAndRepeatedRegistrationLeaveOtherSettingsAlone)
{
    addInput({0.5f});
    addInput({0.25f});
    addInput({0.1f});
    engine.setMute(2, true);
    engine.setVolumeDb(3, -20.0f);

    engine.addSource(3);
    engine.removeSource(1);
    engine.removeSource(99);

    // Just 0.1 × 0.1 is left. A repeated registration that reset the volume would give 0.1, and a
    // removal that lost the mute 0.26.
    EXPECT_THAT(mix(), Each(FloatEq(0.01f)));
    EXPECT_THAT(engine.levels().channels, ElementsAre(FieldsAre(2, _, _), FieldsAre(3, FloatEq(0.01f), _)));
    EXPECT_EQ(registry.source(1).use_count(), 2) << "only the registry and this copy";
}

TEST_F(AudioEngineTest, InputBeyondTheTableIsListedButSilentUntilThereIsRoom)
{
    for (int i = 0; i < AudioCallback::MAX_SOURCES; ++i)
        addInput({0.0f});
    addInput({0.5f});

    EXPECT_TRUE(test::logged("AudioCallback: MAX_SOURCES (32) reached, cannot register source 33"));
    EXPECT_THAT(mix(), Each(0.0f));
    EXPECT_THAT(engine.levels().channels, SizeIs(33));

    engine.removeSource(5);
    engine.addSource(33);
    EXPECT_THAT(mix(), Each(0.5f));
}

TEST_F(AudioEngineTest, RemovalDuringABlockWaitsForItAndNeverUnmutesAnInput)
{
    const auto first = addInput({0.0f});
    const auto removed = addInput({0.5f});
    addInput({0.25f})->paused = true;
    engine.setMute(2, true);

    // The latch holds the removal back until the block is reading the first input. The block then
    // lingers there, before it reaches the second, so a removal that did not wait would return
    // with nothing read from it.
    std::latch blockAndRemoval(2);
    first->whileRead = [&] {
        blockAndRemoval.arrive_and_wait();
        linger();
    };
    const std::jthread device([this] { EXPECT_THAT(mix(), Each(0.0f)); });

    blockAndRemoval.arrive_and_wait();
    engine.removeSource(2);
    EXPECT_EQ(removed->floatsRead, 2u) << "the block had not finished with the input";
}

TEST_F(AudioEngineTest, ClearingTheTapWaitsForTheCallInProgress)
{
    // The tap is a plain function that cannot capture, so its progress is kept in a static, set
    // back to 0 for repeated runs.
    static std::atomic<int> stage;
    stage = 0;
    engine.callback().setOutputTap(
        [](const float*, int, void* callback) {
            stage = 1;
            // Spins until the clearing has taken the function away, so the call is sure to be in
            // progress at that moment.
            while (static_cast<AudioCallback*>(callback)->outputTap().outputTapFn)
                std::this_thread::yield();
            linger();
            stage = 2;
        },
        &engine.callback());
    const std::jthread device([this] { mix(); });

    ASSERT_TRUE(test::waitFor([] { return stage == 1; }));
    engine.callback().clearOutputTap();
    EXPECT_EQ(stage, 2);
}

TEST_F(AudioEngineTest, InputsAndTapsComeAndGoWhileTheCallbackRuns)
{
    addInput({0.25f});
    engine.preMixer().start(48000, 64);
    std::atomic<int> blocks = 0;
    const std::jthread device([&](std::stop_token stop) {
        for (; !stop.stop_requested(); ++blocks) {
            ASSERT_THAT(mix(16), Each(0.25f));
            std::this_thread::yield();
        }
    });

    // Goes on until the callback has mixed 200 blocks too, so that the two threads do overlap.
    for (int round = 0; round < 200 || blocks < 200; ++round) {
        const SourceId ids[] = {addInput({0.0f})->id(), addInput({0.0f})->id()};
        std::vector<float> tapped;
        engine.callback().setOutputTap(copyToVector, &tapped);
        for (const SourceId id : ids) {
            registry.removeSource(id); // The engine now holds the last reference.
            engine.setVolumeDb(id, 6.0f);
            engine.setMute(id, true);
            engine.setDelay(id, round % 100);
            engine.levels();
            engine.removeSource(id);
        }
        // The vector dies with the round, so no call to the tap may still be running after this.
        engine.callback().clearOutputTap();
    }
}

TEST_F(AudioEngineTest, ToneReachesTheSoundCardAtTheLevelSet)
{
    const test::SoundCard card;
    addInput(test::stereoTone(1000, 0.8f));
    engine.setVolumeDb(1, -12.0f);
    // -12 dB is a factor of 0.251, and 0.251 × 0.8 = 0.201.
    const auto playsTheTone = [&] { return std::abs(peakOf(card.capture(9600)).right - 0.201f) < 0.002f; };

    ASSERT_TRUE(engine.start(48000, 256));
    ASSERT_TRUE(engine.start(48000, 256));
    EXPECT_EQ(test::logCount("AudioEngine started (48000Hz, 256 frames)"), 1);
    EXPECT_TRUE(engine.callback().isStreamActive());
    EXPECT_TRUE(test::waitFor(playsTheTone));

    engine.stop();
    engine.stop();
    EXPECT_EQ(test::logCount("AudioEngine stopped"), 1);
    EXPECT_TRUE(test::waitFor([&] { return peakOf(card.capture(4800)).left == 0.0f; }));

    ASSERT_TRUE(engine.start(48000, 256));
    EXPECT_TRUE(test::waitFor(playsTheTone));
    // The card is local and goes before the engine, so the stream is closed while the card is
    // still there.
    engine.stop();
}

TEST_F(AudioEngineTest, StreamThatCannotBeOpenedIsLoggedAndSettingsStillWork)
{
    constexpr int kRateOfNoDevice = 1; // Fails on a machine with a real sound card too.
    EXPECT_FALSE(engine.start(kRateOfNoDevice, 256));
    EXPECT_FALSE(engine.isRunning());
    for (const char* line :
         {"Pa_OpenDefaultStream failed: ", "AudioEngine: failed to initialise PortAudio callback", "PreMixer stopped"})
        EXPECT_TRUE(test::logged(line)) << line;

    addInput({0.5f});
    engine.setMute(1, true);
    EXPECT_TRUE(engine.preMixer().findChannel(1)->mute);
}

} // namespace
} // namespace sorvane
