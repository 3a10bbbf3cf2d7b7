/*
 * Checks how media files become pictures and sound, from the decoder and its memory budget,
 * through clips and their timeline, up to whole sources. Clips are generated on the spot with
 * known colours, rates and sound formulas, so expected time stamps and samples can be worked out
 * by hand. Source tests mostly drive a hand-moved clock: they advance it, poll until the matching
 * picture shows, then read sound or state. Work on other threads is met by polling, promises or a
 * wait for loose threads, and log lines are counted to prove that something was reported once or
 * not at all.
 */
#include "SourceTesting.h"
#include "core/Files.h"
#include "core/LooseThread.h"
#include "sources/FFmpeg.h"
#include "sources/FFmpegMessages.h"
#include "sources/MediaDecoder.h"
#include "sources/MediaFileSource.h"
#include "sources/PlayingSource.h"
#include "sources/UploadOffers.h"
#include "sources/media/MediaBudget.h"
#include "sources/media/MediaClip.h"
#include "sources/media/Soundtrack.h"
#include "sources/media/Timeline.h"
#include "support/Fifo.h"
#include "support/Log.h"
#include "support/Wait.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <stop_token>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;

QString writeBytes(const QString& path, const QByteArray& bytes)
{
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
}

// Reads from wherever the decoder stands to the end, so a second call needs a seek first. The
// callback writes to a list that ends with this call, so whoever reads on must set another.
std::vector<int64_t> pictureTimes(MediaDecoder& decoder)
{
    std::vector<int64_t> times;
    decoder.setVideoCallback([&](const DecodedVideoFrame& picture) { times.push_back(picture.ptsUs); });
    while (decoder.readNextFrame()) {
    }
    return times;
}

TEST(Timeline, TheDecoderRunsAheadByNoMoreThanTwelveFullHdPictures)
{
    ManualTime time;
    Timeline timeline(time.source());
    // Both sizes meet the same byte limit. An ultra HD picture weighs as much as four full HD
    // ones, so three of them fill the room of twelve; the one already shown makes 4 and 13.
    for (const auto& [size, taken] : {std::pair{QSize{1920, 1080}, 13}, {QSize{3840, 2160}, 4}}) {
        SCOPED_TRACE(size.width());
        timeline.reset(0);
        timeline.addRun({.durationUs = 10'000'000, .size = size, .fps = 60});
        const PixelBuffer pixels(new uint8_t[size_t(size.width()) * size_t(size.height()) * 4]);
        int count = 0;
        for (; timeline.needsPicture(INT64_MAX, 12, 12 * kFullHdPictureBytes); ++count) {
            timeline.addPicture(
                {.data = pixels, .width = size.width(), .height = size.height(), .ptsUs = count * 16'667});
        }
        // The first is shown at once and waits no more.
        EXPECT_EQ(count, taken);
    }
}

TEST(MediaDecoder, DeliversEveryPictureSeeksAndSkipsWhatIsOver)
{
    MediaDecoder decoder;
    ASSERT_TRUE(
        decoder.open(makeClip("a.mp4", {.video = "testsrc2=size=64x36:rate=25", .seconds = 2, .encoding = {"-g", "25"}})
                         .toStdString()));
    EXPECT_EQ(decoder.durationUs(), 2'000'000);
    // Two seconds at 25 pictures a second give 50, the last starting at 49 × 40 ms = 1.96 s.
    const auto all = pictureTimes(decoder);
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(all.back(), 1'960'000);

    ASSERT_TRUE(decoder.seek(1'500'000));
    // With a key picture every 25, the seek to 1.5 s lands on the one at 1 s, and delivery starts
    // there, at index 25, not at the time asked for.
    EXPECT_EQ(pictureTimes(decoder), std::vector(all.begin() + 25, all.end()));

    ASSERT_TRUE(decoder.seek(0));
    // The limit lies far beyond the end, so every picture counts as over. They are thinned out
    // rather than all dropped, and the last must still arrive, or nothing would be left to show.
    decoder.skipVideoBefore(60'000'000);
    const auto few = pictureTimes(decoder);
    ASSERT_EQ(few.size(), 7u);
    EXPECT_EQ(few.back(), all.back());
}

TEST(MediaDecoder, APictureLargerThan4KComesSmallerInItsShapeAndItsDecoderWithinItsMemory)
{
    // The cap is on area, 3840 × 2160 = 8,294,400 pixels, not on either side. 2880 × 2880 is
    // exactly that. 8000 × 1200 shrinks by the root of 8,294,400 / 9,600,000, about 0.93, to 7436
    // × 1115.4, which comes out as the even 1114.
    const std::pair<const char*, QSize> cases[] = {
        {"testsrc2=size=4096x4096:rate=25", {2880, 2880}},
        {"testsrc2=size=3840x2160:rate=25", {3840, 2160}},
        {"testsrc2=size=8000x1200:rate=25", {7436, 1114}},
    };
    for (const auto& [video, converted] : cases) {
        SCOPED_TRACE(video);
        MediaDecoder decoder;
        ASSERT_TRUE(decoder.open(makeClip("large.mp4", {.video = video, .seconds = 0.08}).toStdString()));
        EXPECT_GT(decoder.width(), converted.width() - 1) << "the file's own size is told";
        QSize delivered;
        decoder.setVideoCallback([&](const DecodedVideoFrame& picture) {
            delivered = {picture.width, picture.height};
        });
        ASSERT_TRUE(decoder.readNextFrame());
        EXPECT_EQ(delivered, converted);
    }

    // H.264 at 4096 × 4096 holds about four pictures per frame thread.
    const size_t squarePicture = size_t(4096) * 4096 * 3 / 2;
    const size_t uhdPicture = size_t(3840) * 2160 * 3 / 2;
    // Larger pictures get fewer threads, since each thread holds pictures of its own. The second
    // argument is a ceiling, as 3 shows, and even a picture too large for the budget keeps one
    // thread.
    EXPECT_EQ(mediaBudget::decoderThreads(squarePicture, 16), 2);
    EXPECT_EQ(mediaBudget::decoderThreads(uhdPicture, 16), 4);
    EXPECT_EQ(mediaBudget::decoderThreads(uhdPicture, 3), 3);
    EXPECT_EQ(mediaBudget::decoderThreads(size_t(16384) * 16384 * 3, 16), 1);
    EXPECT_EQ(mediaBudget::inputBytes({4096, 4096}), mediaBudget::inputBytes({3840, 2160}));
    EXPECT_LE(mediaBudget::inputBytes({8192, 4320}), mediaBudget::kInputBytes);
    EXPECT_LT(mediaBudget::inputBytes({1920, 1080}), mediaBudget::kInputBytes / 3);
}

TEST(MediaDecoder, CountsOnAcrossASpliceInATransportStream)
{
    const QByteArray piece = readFile(makeClip("piece.ts")).value();
    MediaDecoder decoder;
    // The second copy's time stamps begin again where the first copy's did. They must be carried
    // on, so that picture 60 comes at 59/30 s and not back within the first second.
    ASSERT_TRUE(decoder.open(writeBytes("spliced.ts", piece + piece).toStdString()));
    const auto times = pictureTimes(decoder);
    ASSERT_EQ(times.size(), 60u);
    EXPECT_NEAR(times.back(), 59e6 / 30, 1000);
}

TEST(MediaClip, AFileOpenedOnceIsReadAndRewoundWhateverItsPathNamesAfter)
{
    const QString path = makeClip("judged.mp4", {.seconds = 0.2});
    // The descriptor is taken before the path is replaced. Opening the path again, for the first
    // read or for the rewind, would meet a FIFO without a writer and block, which the time limit
    // at the end would show.
    FileDescriptor file = openRegularFile(path);
    ASSERT_TRUE(file);
    const Fifo fifo(path); // what a peer may put in its place once it was judged
    ASSERT_TRUE(fifo.made());
    const TimePoint start = steadyNow();
    const auto clip = MediaClip::open(std::move(file), path.toStdString());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->size(), QSize(320, 180));
    while (clip->takePicture(INT64_MAX)) {
    }
    EXPECT_TRUE(clip->rewind());
    EXPECT_TRUE(clip->takePicture(0));
    EXPECT_LT(steadyNow() - start, Fifo::kPatience / 2);
}

TEST(MediaDecoder, GivesUpOnceAskedToWithoutCallingItAnError)
{
    const std::string clip = makeClip("a.mp4").toStdString();
    std::stop_source stop;
    // Stopped before anything is opened: both calls must fail, yet without the log line that a
    // broken file earns.
    stop.request_stop();
    MediaDecoder decoder;
    EXPECT_FALSE(decoder.open(clip, MediaDecoder::Streams::Both, stop.get_token()));
    EXPECT_EQ(MediaClip::open(clip, stop.get_token()), nullptr);
    EXPECT_EQ(logCount("MediaClip: cannot play"), 0);

    std::stop_source later;
    ASSERT_TRUE(decoder.open(clip, MediaDecoder::Streams::Both, later.get_token()));
    EXPECT_TRUE(decoder.readNextFrame());
    later.request_stop();
    EXPECT_FALSE(decoder.readNextFrame()) << "decoding on for an opening that was given up";
    // A decoder that was stopped can be used again with a new token. This token's source is
    // already gone, so no stop can ever be requested through it.
    EXPECT_TRUE(decoder.open(clip, MediaDecoder::Streams::Both, std::stop_source().get_token()));
}

/// An input whose file opens when the test says so.
class OpeningInput : public PlayingSource {
public:
    OpeningInput() : PlayingSource(1, "opening", steadyNow) {}
    // Stops while the members still exist, because the callback handed over in open() writes to
    // played through this.
    ~OpeningInput() override { stop(); }

    bool start() override { return true; }
    void open(std::function<std::unique_ptr<MediaClip>(std::stop_token)> opening)
    {
        playWhenOpened(std::move(opening), [this](bool plays) { played = plays; });
    }
    std::atomic<bool> played = false;

protected:
    bool continueAfter(std::unique_ptr<MediaClip>&) override { return false; }
    QJsonObject ownProperties() const override { return {}; }
};

TEST(PlayingSource, AnOpeningGivenUpSaysNothingMoreAndEndsBeforeTheProgram)
{
    maskFFmpegMessages();
    const std::string clip = makeClip("a.mp4").toStdString();
    std::promise<void> removed;
    {
        OpeningInput input;
        // The future is shared because std::function needs a callable that can be copied, and a
        // plain future can only be moved.
        input.open([&, done = removed.get_future().share()](std::stop_token stop) {
            done.wait();
            av_log(nullptr, AV_LOG_ERROR, "a late line\n");
            return MediaClip::open(clip, stop);
        });
        // The opening is still held at done.wait() here, and the promise is kept only after the
        // block. If stop() or the destructor waited for the opening, the test would hang.
        input.stop();
    }
    removed.set_value();
    // The count below means something only after the late line has been written, so the opening
    // must have run to its end. It also uses clip by reference, which must outlive it.
    EXPECT_TRUE(LooseThread::waitForAll(10s));
    EXPECT_EQ(logCount("a late line"), 0);

    // A pause given while the file opens holds once it plays.
    OpeningInput input;
    std::promise<void> paused;
    input.open([&, done = paused.get_future().share()](std::stop_token stop) {
        done.wait();
        return MediaClip::open(clip, stop);
    });
    // The file cannot have opened yet, since the promise is kept only two lines further on. The
    // pause therefore has to be remembered and applied to the clip when it arrives.
    input.setPaused(true);
    EXPECT_TRUE(input.isPaused());
    paused.set_value();
    ASSERT_TRUE(waitFor([&] { return input.played.load(); }));
    EXPECT_TRUE(input.isPaused());
    EXPECT_TRUE(LooseThread::waitForAll(10s));
}

// Plays one file at a time on a clock that the test moves.
class MediaFile : public testing::Test {
protected:
    // Each call replaces the source of the call before, so a reference returned earlier must not
    // be used afterwards.
    MediaFileSource& play(const QString& path, bool loop = false)
    {
        m_source = std::make_unique<MediaFileSource>(1, "clip", path.toStdString(), time.source());
        m_source->setLoop(loop);
        EXPECT_TRUE(m_source->start());
        return *m_source;
    }

    // Polls, since the wanted picture may still be on its way from the decoder after the clock has
    // moved. A picture must already be showing, because the frame is dereferenced unchecked; 1 ms
    // of slack absorbs the rounding of time stamps.
    bool reachesPicture(int64_t ptsUs)
    {
        return waitFor([&] { return std::abs(m_source->acquireFrame()->ptsUs - ptsUs) < 1000; });
    }

    // Declared before the source that uses it, so that it is destroyed after it.
    SharedTime time;

private:
    std::unique_ptr<MediaFileSource> m_source;
};

TEST_F(MediaFile, ShowsTheTrueColoursUprightAndToTheLastColumn)
{
    // Widths of 322 and 330 are no multiple of 16, so a conversion working in wider steps must
    // also finish the last columns. The untagged HD clip has to be taken as BT.709, and the JPEG,
    // whose name holds a percent sign that could pass for a sequence pattern, as BT.601.
    const struct {
        const char* file;
        QSize size;
        QString conversion;
        QStringList tags;
    } cases[] = {
        {"601.mp4", {322, 180}, "bt601", {"-colorspace", "smpte170m"}},
        {"709.mp4", {322, 180}, "bt709", {"-colorspace", "bt709"}},
        {"full.mp4", {330, 180}, "bt709:out_range=pc", {"-colorspace", "bt709", "-color_range", "pc"}},
        {"untagged-hd.mp4", {1280, 720}, "bt709", {}},
        {"50%d.jpg", {322, 180}, "bt601", {"-update", "1", "-q:v", "1"}},
    };
    for (const auto& [file, size, conversion, tags] : cases) {
        SCOPED_TRACE(file);
        twoToneImage(QColor(200, 40, 30), QColor(20, 190, 60), size).save("tones.png");
        auto& source =
            play(makeClip(file, {.video = "movie=tones.png,scale=out_color_matrix=" + conversion + ",format=yuv420p",
                                 .encoding = tags}));
        EXPECT_EQ(QSize(source.info().width, source.info().height), size);
        EXPECT_TRUE(source.acquireFrame()->opaque) << "so that no reader scans its alpha";
        // The upper colour is looked for in the top row and the lower one in the bottom row, at
        // both edges, so a flipped picture or a spoilt last column fails.
        for (const int x : {0, size.width() - 1}) {
            EXPECT_THAT(pixelOf(source, {x, 0}), ColorNear(QColor(200, 40, 30), 5));
            EXPECT_THAT(pixelOf(source, {x, size.height() - 1}), ColorNear(QColor(20, 190, 60), 5));
        }
    }
}

TEST_F(MediaFile, KeepsAlpha)
{
    const QString video = "color=red@0.5:size=64x36,format=rgba";
    for (const auto& [file, codec] : {std::pair("a.mov", "qtrle"), {"b.mov", "prores_ks"}, {"c.webm", "libvpx-vp9"}}) {
        auto& source = play(makeClip(file, {.video = video, .seconds = 0.2, .encoding = {"-c:v", codec}}));
        // Half of 255 is 127.5, hence an alpha of 128. The frame must also not claim to be opaque,
        // or a reader could skip the alpha that was kept.
        EXPECT_THAT(pixelOf(source), ColorNear(QColor(255, 0, 0, 128), 5)) << file;
        EXPECT_FALSE(source.acquireFrame()->opaque) << file;
    }
}

TEST_F(MediaFile, FollowsItsTimeStampsPausesAndHoldsItsLastPicture)
{
    auto& source = play(makeColorClip("red", 2, "t/4"));
    EXPECT_EQ(source.durationMs(), 2000);
    EXPECT_EQ(source.acquireFrame()->ptsUs, 0);

    // Nobody has read the sound so far: it resumes where the picture is.
    time.advance(1010ms);
    ASSERT_TRUE(reachesPicture(1'000'000));
    // Each picture shown so far has been counted, and the newest carries the latest number.
    EXPECT_EQ(source.acquireFrame()->sequence, source.frameCount());

    source.setPaused(true);
    // The clock runs on for 5 s during the pause, but neither sound nor position may follow it.
    time.advance(5s);
    float drained[64];
    EXPECT_EQ(source.readAudio(drained, 64), 0u);
    EXPECT_EQ(source.positionMs(), 1010);

    source.setPaused(false);
    // The sound's value is a quarter of its time, so four times the first sample tells where
    // playback resumed: at 1.01 s, not at the start nor 5 s later.
    EXPECT_NEAR(listen(source, 1).front() * 4, 1.01, 0.021);

    time.advance(10s);
    // The clip's 2 s are long over. The last picture, which began at 1.96 s, stays up and the
    // position stops at the duration.
    ASSERT_TRUE(reachesPicture(1'960'000));
    EXPECT_EQ(source.state(), SourceState::Active);
    EXPECT_EQ(source.positionMs(), 2000);

    // Turning the loop on after the end must start the clip again without a call to start().
    source.setLoop(true);
    EXPECT_TRUE(reachesPicture(0));
    source.stop();
    EXPECT_EQ(source.acquireFrame(), nullptr);
}

std::mutex g_offeredLock;
std::vector<FramePtr> g_offered;

void recordOffer(FramePtr frame)
{
    // Offers may come from another thread than the one that searches the list, so both sides take
    // this lock.
    const std::lock_guard lock(g_offeredLock);
    g_offered.push_back(std::move(frame));
}

TEST_F(MediaFile, HandsAPlayingClipsNextPictureLargerThanFullHdForUploadAhead)
{
    setUploadOffers(&recordOffer);
    const auto offeredAt = [](int64_t ptsUs) {
        const std::lock_guard lock(g_offeredLock);
        return std::ranges::any_of(g_offered,
                                   [&](const FramePtr& frame) { return std::abs(frame->ptsUs - ptsUs) < 1000; });
    };
    for (const auto& [size, ahead] : {std::pair{QSize(2560, 1440), true}, {QSize(1920, 1080), false}}) {
        g_offered.clear();
        const QString name = QString("%1x%2.mp4").arg(size.width()).arg(size.height());
        auto& source =
            play(makeClip(name, {.video = QString("testsrc2=size=%1x%2:rate=30").arg(size.width()).arg(size.height()),
                                 .seconds = 2}));
        // Ticks that each take the picture of their moment, as the compositor does. The first second of pictures is
        // the tick's to upload; after it, each next one goes ahead, and is what the next tick takes.
        std::vector<FramePtr> shown;
        for (int tick = 0; tick < 50 && !HasFailure(); ++tick) {
            // A little longer than the 33,333.3 µs of a picture, so that each tick lands just past
            // the next picture's start and never just before it. After 50 ticks the lead is only
            // about 0.33 ms.
            time.advance(33'340us);
            ASSERT_TRUE(reachesPicture((tick + 1) * 1'000'000 / 30)) << tick;
            shown.push_back(source.acquireFrame());
            if (ahead && tick >= 30) {
                // At tick 30 picture 31 is on show, so the one awaited is picture 32, at 1,066,666
                // µs.
                EXPECT_TRUE(waitFor([&] { return offeredAt((tick + 2) * 1'000'000 / 30); })) << tick;
            }
        }
        // Stopped before the list is judged, so that it is judged as a finished whole.
        source.stop();
        const std::lock_guard lock(g_offeredLock);
        EXPECT_EQ(!g_offered.empty(), ahead) << name.toStdString();
        for (const FramePtr& offered : g_offered) {
            EXPECT_GE(offered->ptsUs, 900'000);
            // Frames are compared by pointer: an offered frame has to be the very one shown later,
            // or its upload was wasted. Only those beyond the last tick may remain unshown.
            EXPECT_TRUE(std::ranges::any_of(shown, [&](const FramePtr& frame) { return frame == offered; }) ||
                        offered->ptsUs > shown.back()->ptsUs)
                << offered->ptsUs;
        }
    }
    setUploadOffers(nullptr);
}

TEST_F(MediaFile, LoopsWithoutLosingOrAddingASample)
{
    auto& source = play(makeColorClip("red", 0.4, "t+0.25"), true);
    const auto heard = playFor(source, time, 1300, 19ms);
    // One pass is 0.4 s × 48,000 = 19,200 frames, so frame 19,200 must read 0.25 again. The offset
    // of 0.25 keeps the first sample of a pass apart from silence, and the ramp exposes a single
    // lost or repeated sample.
    for (size_t frame = 0; frame < heard.size() / 2; ++frame)
        ASSERT_NEAR(heard[frame * 2 + 1], double(frame % 19'200) / 48'000 + 0.25, 1e-6) << frame;
}

TEST_F(MediaFile, LoopsCompressedSoundWithoutTheEncodersPadding)
{
    for (const char* file : {"tone.m4a", "tone.mp3", "tone.flac"}) {
        auto& source =
            play(makeClip(file, {.video = {}, .audio = "sine=500:r=44100", .seconds = 0.4, .encoding = {}}), true);
        EXPECT_EQ(source.acquireFrame(), nullptr);
        const auto heard = playFor(source, time, 1000, 19ms);
        // Whole periods fit the clip, so a clean loop keeps the phase of the tone.
        for (size_t frame = 43'000; frame < 43'200; ++frame)
            ASSERT_NEAR(heard[frame * 2], std::sin(2 * M_PI * 500 * double(frame) / 48'000) / 8, 0.02) << file;
    }
}

TEST_F(MediaFile, LoopsInEveryContainerWhenNobodyListens)
{
    for (const char* file : {"a.mp4", "a.mkv", "a.ts", "a.flv", "a.avi"}) {
        auto& source = play(makeClip(file, {.audio = "sine", .seconds = 0.3}), true);
        const FramePtr first = source.acquireFrame();
        ASSERT_NE(first, nullptr) << file;
        int64_t previousUs = first->ptsUs;
        int restarts = 0;
        // The sound is never read here, so a loop that waited for its sound to be used up would
        // stall.
        EXPECT_TRUE(waitFor([&] {
            time.advance(10ms);
            const int64_t ptsUs = source.acquireFrame()->ptsUs;
            // The exchange stores the new time and yields the old one; a step backwards in time is
            // a restart.
            restarts += std::exchange(previousUs, ptsUs) > ptsUs;
            return restarts >= 2;
        })) << file;
    }
}

TEST_F(MediaFile, HoldsAStillPictureForGood)
{
    twoToneImage(QColor(255, 0, 0, 100), Qt::blue, {33, 17}).save("still.png");
    auto& source = play("still.png", true);
    const FramePtr frame = source.acquireFrame();
    time.advance(1h);
    // The same frame object, not merely an equal picture, even though an hour has passed and
    // looping is on.
    EXPECT_EQ(source.acquireFrame(), frame);
    EXPECT_EQ(pixelOf(source, {32, 0}), QColor(255, 0, 0, 100));
    EXPECT_FALSE(frame->opaque);
}

TEST_F(MediaFile, FailsOnAMissingEmptyOrDamagedFile)
{
    const QByteArray clip = readFile(makeClip("whole.mp4")).value();
    for (const QString& path : {QString("missing.mp4"), writeBytes("empty.mp4", {}), writeBytes("text.png", "hello"),
                                writeBytes("cut.mp4", clip.left(clip.size() / 2))}) {
        MediaFileSource source(1, "bad", path.toStdString());
        EXPECT_FALSE(source.start()) << path.toStdString();
        EXPECT_EQ(source.state(), SourceState::Error);
        // Exactly one line for each failure. The paths differ, so the counts do not mix.
        EXPECT_EQ(logCount("error MediaClip: cannot play '" + path), 1);
    }
}

TEST_F(MediaFile, IsRemovedWhileItsFileNeverOpens)
{
    // Without a writer, opening a FIFO waits for one, and nothing can cut that wait short.
    ASSERT_EQ(mkfifo("never.mp4", 0600), 0);
    MediaFileSource source(1, "never", "never.mp4");
    source.setOpensInBackground(true);
    ASSERT_TRUE(source.start());
    // start() has to succeed although the open is still blocked; its outcome is not known yet.
    EXPECT_EQ(source.state(), SourceState::Starting);

    // Run on a thread of its own so that a stop() that hangs fails the check after 10 s instead of
    // hanging the test. The future's destructor would wait as well, so the FIFO is released before
    // get().
    auto stopped = std::async(std::launch::async, [&] { source.stop(); });
    EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready) << "removing the input waits for its file";
    // Either way the opening thread is let go: it reads the end of the file at once.
    ::close(::open("never.mp4", O_WRONLY));
    stopped.get();
    EXPECT_EQ(source.state(), SourceState::Idle);
}

TEST(Soundtrack, KeepsTheTimelineWithASoundCardThatRunsFastOrSlow)
{
    const std::vector<float> sound(10 * kFloatsPerMs, 1.0f);
    std::vector<float> burst(40 * kFloatsPerMs);
    // The card plays 40 ms bursts every 39.96 or 40.04 ms, which is 0.1 % off. Over 7,500 bursts
    // that adds up to 300 ms.
    for (const int64_t burstIntervalUs : {39'960, 40'040}) {
        Soundtrack track;
        int64_t nowUs = track.restart();
        int64_t heardUs = 0;
        // Left alone, the two would be 300 ms apart after these five minutes.
        for (; heardUs < 300'000'000; heardUs += 40'000) {
            // Keeps half a second of sound placed ahead, so that no read below runs short.
            while (track.endUs() < nowUs + 500'000)
                track.place({.samples = sound}, track.endUs(), false);
            ASSERT_EQ(track.read(burst.data(), burst.size()), burst.size());
            for (int poll = 0; poll < 4; ++poll)
                nowUs += track.synchronise(nowUs) + burstIntervalUs / 4;
        }
        EXPECT_NEAR(nowUs, heardUs, 45'000);

        // All that was placed is either heard or still waiting.
        size_t waiting = 0;
        while (const size_t count = track.read(burst.data(), burst.size()))
            waiting += count;
        // Correcting the drift must move the clock only: were samples dropped or repeated, heard
        // and waiting sound would not add up to the end of the track.
        EXPECT_EQ(heardUs + int64_t(waiting / kFloatsPerMs) * 1000, track.endUs());
    }
}

} // namespace
} // namespace sorvane
