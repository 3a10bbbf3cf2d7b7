/*
 * Drives an instant replay on a hand-moved clock: frames are captured with chosen timestamps, a
 * stretch is marked, the clock is advanced, and the frame then under the playhead is compared by
 * its time. The fixture captures one shared picture over and over, so that picture's use count
 * tells how many frames the buffer holds. Other tests export clips to files and probe them, or
 * pull pictures through a source that reads from the replay.
 */
#include "Pictures.h"
#include "output/replay/InstantReplay.h"
#include "output/replay/ReplaySource.h"
#include "support/Matchers.h"
#include "support/Wait.h"

#include <QFile>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;

class Replay : public testing::Test {
protected:
    /// Program frames one millisecond apart.
    void capture(int fromMs, int toMs)
    {
        for (int ms = fromMs; ms <= toMs; ++ms)
            replay.captureProgramFrame(*frame, ms * 1000);
    }

    /// The time of the frame shown after @p step; -1 for none.
    int64_t shownMsAfter(std::chrono::microseconds step)
    {
        time.advance(step);
        const auto shown = replay.frameAtPlayhead();
        return shown ? shown->timestampUs / 1000 : -1;
    }

    FramePtr frame = programFrame();
    ManualTime time;
    // Must stay below time, because its initializer takes the clock's source from that member.
    InstantReplay replay{time.source()};
};

TEST_F(Replay, PlaysTheMarkedStretchAndThenTheQueuedClips)
{
    replay.markIn();
    capture(1, 10);
    // Marking again moves the start to the newest frame, at 10 ms, which is where playing begins
    // below.
    replay.markIn();
    capture(11, 40);
    replay.markOut();
    replay.captureAngleFrame(1, *frame, 3000);
    replay.queueClip({.inUs = 2000, .outUs = 9000, .speed = 5.0f, .angle = 1});
    replay.setSpeed(0.5f);
    EXPECT_EQ(shownMsAfter(0ms), -1);

    replay.play();
    // At half speed 21 ms move the playhead by 10.5 ms, from 10 to 20.5 ms, and the frame at or
    // before it is 20.
    EXPECT_EQ(shownMsAfter(21ms), 20);
    replay.pause();
    EXPECT_EQ(shownMsAfter(1ms), -1);
    replay.play();
    EXPECT_EQ(shownMsAfter(0ms), 10);

    EXPECT_EQ(shownMsAfter(60ms), -1) << "the queued clip begins before its angle's first frame";
    EXPECT_EQ(replay.clipCount(), 0);
    EXPECT_EQ(shownMsAfter(1ms), 3);
    // One millisecond took the playhead from 2000 to 4000 us, so the clip's requested speed of 5
    // acts as 2.
    EXPECT_EQ(replay.playheadUs(), 4000);
    EXPECT_EQ(shownMsAfter(1s), 3);
    EXPECT_EQ(replay.playheadUs(), 9000);
    EXPECT_EQ(shownMsAfter(0ms), -1);
    replay.stop();
    EXPECT_EQ(replay.playheadUs(), 2000);
}

TEST_F(Replay, HoldsNoMoreThanItsFrameCapAndItsWindow)
{
    const auto heldFrames = [&] { return frame->data.use_count() - 1; };
    capture(1, 200);
    EXPECT_EQ(heldFrames(), 150);
    replay.setBufferDuration(5);
    capture(10'199, 10'199);
    // The frames at 199, 200 and 10,199 ms remain: the window reaches back ten seconds although 5
    // was passed.
    EXPECT_EQ(heldFrames(), 3);

    // Larger pictures are held up to the bytes of the frame cap at full HD.
    const FramePtr large = programFrame({3840, 2160});
    for (int ms = 20'000; ms < 20'100; ++ms)
        replay.captureProgramFrame(*large, ms * 1000);
    // A picture of 3840x2160 has four times the pixels of full HD, so 150 / 4 = 37.5 leaves room
    // for 37.
    EXPECT_EQ(large->data.use_count() - 1, 37);
}

TEST_F(Replay, ExportsAnUprightClipAndReportsFailure)
{
    capture(1, 20);
    replay.captureProgramFrame(*programFrame({32, 18}), 21'000);
    ASSERT_TRUE(replay.exportClip("clip.mp4", {.inUs = 10'000, .outUs = 30'000}));
    const MediaInfo info = probe("clip.mp4");
    // Eleven frames from 10 to 20 ms and the small one at 21 ms; the change of picture size does
    // not end the clip.
    EXPECT_EQ(info.frames, 12);
    EXPECT_TRUE(info.startsOnKeyFrame);
    EXPECT_TRUE(showsProgram("clip.mp4", 11));

    ASSERT_TRUE(QFile::link("/dev/full", "full.mkv"));
    for (const char* path : {"full.mkv", "missing/clip.mkv", "clip.unknown"})
        EXPECT_FALSE(replay.exportClip(path, {.inUs = 10'000, .outUs = 30'000})) << path;
    for (const ReplayClip& clip : {ReplayClip{5000, 5000}, {0, 5000}, {5000, 9000, 1.0f, 3}})
        EXPECT_FALSE(replay.exportClip("none.mkv", clip));
    EXPECT_FALSE(QFile::exists("none.mkv"));
}

TEST_F(Replay, TheSourceKeepsItsLastPictureWhileTheReplayRests)
{
    ReplaySource source(1, "Replay", &replay);
    capture(1, 1);
    replay.markIn();
    capture(2, 50);
    replay.markOut();
    replay.play();
    EXPECT_EQ(source.acquireFrame(), nullptr);

    source.start();
    // No time has passed since play(), so all of the next 10 ms count at double speed: 1 + 20 = 21
    // ms.
    source.setProperty("speed", 2.0);
    time.advance(10ms);
    const FramePtr shown = source.acquireFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ptsUs, 21'000);
    EXPECT_EQ(shown->data, frame->data);
    replay.pause();
    EXPECT_EQ(source.acquireFrame(), shown);
    EXPECT_EQ(source.frameCount(), 1u);

    source.stop();
    source.start();
    EXPECT_EQ(source.acquireFrame(), nullptr);
}

} // namespace
} // namespace sorvane
