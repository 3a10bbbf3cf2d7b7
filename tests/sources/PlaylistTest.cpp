/*
 * Plays lists of short clips and checks the order, the joins and the transport, including items
 * that cannot be opened. Each colour clip has a constant sound level of its own, so either a pixel
 * or a sample tells which item is playing. The tests move a shared clock and poll the playlist
 * until it has followed. The last one edits and restarts the list while a second thread keeps
 * reading its sound.
 */
#include "SourceTesting.h"
#include "sources/PlaylistSource.h"
#include "support/Log.h"

#include <algorithm>
#include <thread>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;

class Playlist : public testing::Test {
protected:
    // Moves the clock on with each poll, so the list really plays towards the colour instead of
    // waiting at one moment.
    bool playsUntil(const QColor& color)
    {
        return waitFor([&] {
            time.advance(10ms);
            return isNear(pixelOf(playlist), color, 6);
        });
    }

    const QString red = makeColorClip("red", 0.4, "0.25");
    const QString blue = makeColorClip("blue", 0.4, "0.5");
    // The playlist below takes its time from this clock, so the clock is declared first and
    // destroyed last.
    SharedTime time;
    PlaylistSource playlist{1, "list", time.source()};
};

TEST_F(Playlist, JoinsItsItemsWithoutAGapSkipsABrokenOneAndWrapsOnlyWhenLooping)
{
    playlist.setFiles({red, "missing.mp4", blue, "missing.mp4"});
    ASSERT_TRUE(playlist.start());
    const auto heard = playFor(playlist, time, 800, 19ms);
    // Two items of 0.4 s fill the 800 ms, so the change falls exactly in the middle. Exact
    // equality means that not one silent or mixed sample marks the missing file between them.
    const auto half = heard.begin() + ptrdiff_t(heard.size() / 2);
    EXPECT_TRUE(std::all_of(heard.begin(), half, [](float sample) { return sample == 0.25f; }));
    EXPECT_TRUE(std::all_of(half, heard.end(), [](float sample) { return sample == 0.5f; }));

    time.advance(5s);
    ASSERT_TRUE(waitFor([] { return logged("skipping item 4 of 4"); }));
    // With the loop off, the broken last item must not take over: the last good picture and its
    // name stay.
    EXPECT_TRUE(comesToShow(playlist, Qt::blue));
    EXPECT_EQ(playlist.currentFileInfo(), "blue.mov");
    EXPECT_EQ(playlist.state(), SourceState::Active);

    playlist.setLoop(true);
    EXPECT_TRUE(comesToShow(playlist, Qt::red));
    EXPECT_EQ(playlist.currentIndex(), 0);
    // Two in all: item 4 was tried when the list ran out, and again on the way round to the first.
    EXPECT_EQ(logCount("skipping item 4 of 4"), 2);
}

TEST_F(Playlist, ShowsNothingDuringASoundFileAndStartsItsSoundOnTimeAfterASilentClip)
{
    const QString sound = makeClip("sound.wav", {.video = {}, .audio = "aevalsrc=0.5:s=48000", .encoding = {}});
    playlist.setFiles({makeColorClip("lime", 0.2), sound});
    ASSERT_TRUE(playlist.start());
    time.advance(100ms);
    const auto heard = listen(playlist, 120);
    // The clip lasts 200 ms and the clock stands at 100 ms, so 100 ms of silence come before the
    // first sample of the sound file.
    EXPECT_EQ(std::ranges::find(heard, 0.5f) - heard.begin(), 100 * kFloatsPerMs);
    // The sound was read ahead of the clock, but the picture follows the clock, which is still
    // within the clip.
    EXPECT_THAT(pixelOf(playlist), ColorNear(Qt::green, 6));

    time.advance(120ms);
    EXPECT_EQ(playlist.acquireFrame(), nullptr);
    EXPECT_EQ(playlist.durationMs(), 1000);
}

TEST_F(Playlist, ObeysTheTransportAndKeepsPlayingWhenAJumpFails)
{
    EXPECT_FALSE(playlist.start());
    EXPECT_EQ(playlist.state(), SourceState::Idle);
    playlist.setFiles({"missing.mp4"});
    EXPECT_FALSE(playlist.start());
    EXPECT_EQ(playlist.state(), SourceState::Error);

    playlist.setFiles({"missing.mp4", red, "missing.mp4", blue});
    EXPECT_FALSE(playlist.next());
    ASSERT_TRUE(playlist.start());
    // The broken first item is passed over, so playing begins at index 1.
    EXPECT_EQ(playlist.currentIndex(), 1);

    playlist.setPaused(true);
    EXPECT_TRUE(playlist.isPaused());
    // Passes over the broken item 2 to reach blue at index 3, and ends the pause.
    EXPECT_TRUE(playlist.next());
    EXPECT_FALSE(playlist.isPaused());
    EXPECT_EQ(listen(playlist, 1).front(), 0.5f);
    // These fail for different reasons: the end of the list without a loop, a file that cannot be
    // opened, and indices past either end. The checks below show that blue plays on regardless.
    for (const bool moved : {playlist.next(), playlist.jumpTo(2), playlist.jumpTo(4), playlist.jumpTo(-1)})
        EXPECT_FALSE(moved);
    EXPECT_EQ(playlist.currentIndex(), 3);
    EXPECT_THAT(pixelOf(playlist), ColorNear(Qt::blue, 6));

    EXPECT_TRUE(playlist.previous());
    EXPECT_THAT(pixelOf(playlist), ColorNear(Qt::red, 6));
    // Red is playing and is in the new list too, yet a new list starts from its own first item.
    playlist.setFiles({blue, red});
    EXPECT_EQ(playlist.currentIndex(), 0);
    EXPECT_THAT(pixelOf(playlist), ColorNear(Qt::blue, 6));

    playlist.clear();
    EXPECT_EQ(playlist.state(), SourceState::Active);
    EXPECT_EQ(playlist.acquireFrame(), nullptr);
    EXPECT_EQ(playlist.currentFileInfo(), "");
}

TEST_F(Playlist, PositionFollowsThePlayingItemThroughMovesAndShuffles)
{
    playlist.setFiles({"a", "b", red, "c", "d", "e", "f", "g", "h", "i", "j", "k"});
    const std::vector<int> straight = playlist.playOrder();
    ASSERT_TRUE(playlist.jumpTo(2));
    const FramePtr frame = playlist.acquireFrame();

    for (const bool shuffle : {false, true}) {
        playlist.setShuffle(shuffle);
        // Red goes from 2 to 4, then 3, 4 and back to 2 as items are moved across it. The last
        // three moves leave it there: one stays in front of it, and the two with an index out of
        // range change nothing.
        for (const auto& [from, to] : {std::pair(2, 4), {0, 4}, {5, 3}, {4, 2}, {0, 1}, {2, 12}, {-1, 2}}) {
            EXPECT_EQ(playlist.currentFileInfo(), "red.mov");
            playlist.moveItem(from, to);
        }
        EXPECT_EQ(playlist.files().at(2), red);
        // Twelve items leave a shuffle next to no chance of coming out in straight order.
        EXPECT_EQ(playlist.playOrder() != straight, shuffle);
        EXPECT_THAT(playlist.playOrder(), testing::UnorderedElementsAreArray(straight));
    }
    // The same frame object shows that no edit opened the playing file again.
    EXPECT_EQ(playlist.acquireFrame(), frame);
}

TEST_F(Playlist, SurvivesEditsWhileItAdvancesAndTheSoundCardReads)
{
    playlist.setFiles({red, blue});
    playlist.setLoop(true);
    ASSERT_TRUE(playlist.start());

    std::atomic<int> foreignSamples = 0;
    // Declared after what it uses, so that its destructor stops and joins it before any of that
    // goes away.
    const std::jthread soundCard([&](const std::stop_token& stop) {
        std::vector<float> block(512);
        while (!stop.stop_requested()) {
            const auto end = block.begin() + ptrdiff_t(playlist.readAudio(block.data(), block.size()));
            // The clips hold only 0.25 and 0.5, and gaps are 0. Any other value would be a mixture
            // or memory that was never filled.
            foreignSamples +=
                int(std::count_if(block.begin(), end, [](float s) { return s != 0 && s != 0.25f && s != 0.5f; }));
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 8; ++round) {
        ASSERT_TRUE(playsUntil(Qt::blue));
        playlist.moveItem(0, 1);
        // Alternates between straight and shuffled order from round to round.
        playlist.setShuffle(round % 2);
        ASSERT_TRUE(playsUntil(Qt::red));
        EXPECT_TRUE(playlist.next());
        playlist.stop();
        ASSERT_TRUE(playlist.start());
    }
    EXPECT_EQ(foreignSamples, 0);
}

} // namespace
} // namespace sorvane
