/*
 * Tests recording from the encoder through single files to the engine that runs the takes, and
 * checks what was written by probing the files. Pictures are pushed with a number and stamped by a
 * clock that the tests advance by hand, so minutes of recording need no real time. Encoding and
 * writing go on behind the pushes, so tests wait for the last frame number or for stopped takes to
 * finish before they rely on the result. Full disks and stalled pipes are simulated to see what a
 * take then reports and keeps.
 */
#include "Pictures.h"
#include "core/FileDescriptor.h"
#include "core/Files.h"
#include "output/Encoder.h"
#include "output/recording/Recorder.h"
#include "output/recording/RecordingEngine.h"
#include "output/recording/RecordingFile.h"
#include "support/FullDisk.h"
#include "support/HeldPipe.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/Process.h"
#include "support/Wait.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <climits>
#include <cstring>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::ElementsAre;

// One picture at 60 a second, rounded to whole microseconds.
constexpr auto kFrameTime = 16'667us;

// The engine is declared after the clock it reads and the folder it writes to, so it is destroyed,
// and its files finished, before either goes.
class Recording : public testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    RecordingConfig config(const QString& name, const std::string& container = "mkv") const
    {
        return {.outputPath = path(name).toStdString(), .container = container, .encoder = smallEncoder()};
    }

    /// A take into take.mkv with per-input files beside it and a sound track of key 7.
    bool startWithInputsAndSound()
    {
        RecordingConfig settings = config("take.mkv");
        settings.isoEnabled = true;
        settings.isoDirectory = folder.path().toStdString();
        return engine.startRecording(settings, {{.key = 7}});
    }

    /// Stops the main recording and waits until its file is whole.
    void stopAndFinish()
    {
        // The stop alone returns while the file may still be in the making; probing it needs the
        // second call.
        engine.stopRecording();
        engine.finishStoppedTakes();
    }

    // Pushes first and advances afterwards, so the first picture lies at the take's start and n
    // pictures span n ticks. Both recorders get the same picture and number; one that is not
    // recording takes no harm. The numbers run on across takes.
    void feed(
        int frames, std::chrono::microseconds tick = kFrameTime, FramePtr (*picture)() = [] { return programFrame(); })
    {
        for (int i = 0; i < frames; ++i) {
            const FramePtr frame = picture();
            engine.pushVideoFrame(frame, ++frameNumber);
            engine.pushSecondVideoFrame(frame, frameNumber);
            time.advance(tick);
        }
    }

    QTemporaryDir folder;
    ManualTime time;
    RecordingEngine engine{time.source()};
    uint64_t frameNumber = 0;
};

TEST(Encoder, NumbersFramesFromZeroAndRefusesThemWhenClosedOrFlushed)
{
    const QImage picture = twoToneImage(kTop, kBottom, kSmallSize);
    Encoder encoder;
    std::vector<std::pair<int64_t, bool>> packets;
    encoder.onPacket = [&](const uint8_t*, int, int64_t pts, int64_t, bool key) { packets.emplace_back(pts, key); };
    const auto encode = [&] { return encoder.encodeFrame(picture.constBits(), int(picture.bytesPerLine())); };
    EXPECT_FALSE(encode());
    EXPECT_EQ(encoder.codecName(), "none");

    ASSERT_TRUE(encoder.init(smallEncoder()));
    EXPECT_EQ(encoder.codecName(), "libx264");
    // After a flush the encoder refuses pictures until it is initialised again, and then counts
    // from zero: two pictures and one give 0, 1 and again 0, with a key frame at each start.
    EXPECT_TRUE(encode() && encode() && encoder.flush());
    EXPECT_FALSE(encode());
    ASSERT_TRUE(encoder.init(smallEncoder()));
    EXPECT_TRUE(encode() && encoder.flush());
    EXPECT_THAT(packets, ElementsAre(std::pair(0, true), std::pair(1, false), std::pair(0, true)));
    EXPECT_FALSE(logged("HW encoders unavailable"));

    for (const EncoderConfig& unusable : {EncoderConfig{.width = 0}, {.height = 1 << 30}, {.fps = 0}})
        EXPECT_FALSE(encoder.init(unusable));
}

/// The settings that the software H.264 encoder writes into the stream it makes.
std::string x264Options(const QByteArray& stream)
{
    // libx264 puts its settings into the stream as text that ends in a zero byte. Without them the
    // result is empty and a search in it fails.
    const qsizetype start = stream.indexOf("options: ");
    return start < 0 ? "" : stream.mid(start, stream.indexOf('\0', start) - start).toStdString();
}

TEST(Encoder, ALiveEncoderCutsEachPictureIntoSlicesAndAFileWorksOnSeveralAtOnceBothVeryFast)
{
    using enum Encoder::Latency;
    const QImage picture = twoToneImage(kTop, kBottom, {640, 360});
    for (const auto& [latency, threading] : {std::pair{Low, "sliced_threads=1"}, {Any, "sliced_threads=0"}}) {
        Encoder encoder;
        QByteArray stream;
        encoder.onPacket = [&](const uint8_t* data, int size, int64_t, int64_t, bool) {
            stream.append(reinterpret_cast<const char*>(data), size);
        };
        ASSERT_TRUE(encoder.init({.width = 640, .height = 360, .hwAccel = EncoderConfig::HwAccel::Software},
                                 Encoder::Headers::InStream, latency));
        EXPECT_TRUE(encoder.encodeFrame(picture.constBits(), int(picture.bytesPerLine())) && encoder.flush());
        const std::string options = x264Options(stream);
        EXPECT_THAT(options, testing::HasSubstr(threading));
        // What the very fast preset gives: one reference picture and the second level of sub-pixel refinement.
        EXPECT_THAT(options, testing::HasSubstr(" ref=1 "));
        EXPECT_THAT(options, testing::HasSubstr(" subme=2 "));
    }
}

TEST(Encoder, ConvertsThePictureWhereItLiesInsteadOfCopyingIt)
{
    // Enough for everything the encoder makes per picture, not for a copy of a full HD picture.
    constexpr size_t kLessThanAPicture = 4 << 20;
    const FramePtr frame = programFrame({1920, 1080});
    const QImage picture = twoToneImage(kTop, kBottom, {1920, 1080});
    Encoder encoder;
    encoder.onPacket = [](const uint8_t*, int, int64_t, int64_t, bool) {};
    ASSERT_TRUE(encoder.init({.hwAccel = EncoderConfig::HwAccel::Software}));

    // FFmpeg then refuses any single allocation above 4194304 bytes. A full HD picture with four
    // bytes a pixel needs 8294400, so copying it would fail, while the same picture in 4:2:0 takes
    // 3110400 and fits. The limit comes after init() so that it covers only the encoding.
    av_max_alloc(kLessThanAPicture);
    // The limit holds for the whole process; left in place, it would break later tests.
    const auto restore = qScopeGuard([] { av_max_alloc(INT_MAX); });
    EXPECT_TRUE(encoder.encodeFrame(*frame));
    EXPECT_TRUE(encoder.encodeFrame(picture.constBits(), int(picture.bytesPerLine())));
    EXPECT_TRUE(encoder.flush());
}

TEST_F(Recording, EveryContainerAndCodecPlaysWithAllItsFrames)
{
    using enum EncoderConfig::Codec;
    // AVI is expected to come out as Matroska under its .avi name, while the others keep their own
    // format.
    const struct {
        const char* container;
        EncoderConfig::Codec codec;
        const char* format;
        const char* codecName;
    } cases[] = {
        {"mkv", H264, "matroska", "h264"}, {"avi", Hevc, "matroska", "hevc"}, {"mp4", H264, "mov", "h264"},
        {"mov", ProRes, "mov", "prores"},  {"flv", H264, "flv", "h264"},      {"ts", H264, "mpegts", "h264"},
    };
    for (const auto& [container, codec, format, codecName] : cases) {
        SCOPED_TRACE(container);
        // The colon is there on purpose: FFmpeg could take what stands before it for a protocol.
        const QString name = QString("take: 1.") + container;
        RecordingConfig settings = config(name, container);
        settings.encoder.codec = codec;
        ASSERT_TRUE(engine.startRecording(settings));
        // Pictures of 64x48 must be scaled to the encoder's 160x90, which the size check below
        // confirms.
        feed(30, kFrameTime, [] { return programFrame({64, 48}); });
        stopAndFinish();

        const MediaInfo info = probe(path(name));
        // Compares only the beginning, because ffprobe lists several names for one format, such as
        // "matroska,webm".
        EXPECT_TRUE(info.format.startsWith(format));
        EXPECT_EQ(info.videoCodec, codecName);
        EXPECT_EQ(info.frames, 30);
        EXPECT_EQ(info.size, kSmallSize);
        EXPECT_EQ(info.colorSpace, "bt709");
        EXPECT_EQ(info.audioCodec, "");
        EXPECT_TRUE(showsProgram(path(name), 29));
        // MPEG-TS cuts the encoder's settings into its packets.
        if (codec == H264 && std::string_view(container) != "ts") {
            EXPECT_THAT(x264Options(readFile(path(name)).value_or("")), testing::HasSubstr("sliced_threads=0"));
        }
    }
}

TEST_F(Recording, LastsAsLongAsItTookAtAnyTickRate)
{
    // At 5 ms, 900 pictures compete for 270 slots; at 45 ms, 100 pictures leave most slots empty.
    // The length must be 4.5 seconds either way. 16 ms does not divide 4500 and gives 281
    // pictures, or 4.496 seconds, well within the tolerance.
    for (const std::chrono::microseconds tick : {16ms, 5ms, 45ms}) {
        ASSERT_TRUE(engine.startRecording(config("take.mkv")));
        feed(int(4500ms / tick), tick);
        stopAndFinish();
        EXPECT_NEAR(probe(path("take.mkv")).seconds, 4.5, 0.05) << tick.count();
    }
}

TEST_F(Recording, EarlierTakesAreKept)
{
    for (const int frames : {3, 4, 5}) {
        ASSERT_TRUE(engine.startRecording(config("take.mkv")));
        feed(frames);
        // The next take starts on the same path without waiting for this one's file, so the
        // earlier file may be set aside while it is still being written.
        engine.stopRecording();
    }
    engine.finishStoppedTakes();
    std::vector<int> lengths;
    for (const QString& name : files()) {
        // A file set aside gets the date and time in its name, and "-2" as well if two fall into
        // the same second.
        EXPECT_THAT(name.toStdString(), testing::MatchesRegex(R"(take(-[0-9]{8}-[0-9]{6}(-2)?)?\.mkv)"));
        lengths.push_back(probe(path(name)).frames);
    }
    EXPECT_THAT(lengths, testing::UnorderedElementsAre(3, 4, 5));

    // FLV cannot hold ProRes. The refusal must come before the existing file is touched, so the
    // take of 5 frames keeps its name.
    RecordingConfig refused = config("take.mkv", "flv");
    refused.encoder.codec = EncoderConfig::Codec::ProRes;
    EXPECT_FALSE(engine.startRecording(refused));
    EXPECT_EQ(files().size(), 3);
    EXPECT_EQ(probe(path("take.mkv")).frames, 5);
}

TEST_F(Recording, RecordersAreIndependentAndFinishWithTheEngine)
{
    RecordingConfig second = config("second.mp4", "mp4");
    // Neither minutes nor a size is set, so there is nothing to split by and the file keeps its
    // plain name instead of second_000.
    second.segmentEnabled = true;
    {
        RecordingEngine local(time.source());
        EXPECT_FALSE(local.startRecording(config("missing/take.mkv")));
        // /dev/full can be opened but fails each write with "no space left", so the start itself
        // has to notice that writing is impossible.
        EXPECT_FALSE(local.startSecondRecording({.outputPath = "/dev/full", .encoder = smallEncoder()}));
        ASSERT_TRUE(local.startRecording(config("main.mkv")) && local.startSecondRecording(second));
        EXPECT_FALSE(local.startRecording(config("other.mkv")));
        local.pushVideoFrame(programFrame(), 1);
        local.pushSecondVideoFrame(programFrame(), 1);
        // The local engine goes out of scope without a stop; its destructor has to complete both
        // files.
        local.pushSecondVideoFrame(programFrame(), 2);
    }
    EXPECT_THAT(files(), ElementsAre("main.mkv", "second.mp4"));
    EXPECT_EQ(probe(path("main.mkv")).frames, 1);
    EXPECT_EQ(probe(path("second.mp4")).frames, 2);
}

TEST_F(Recording, AFloodIsThinnedOutButKeepsItsLength)
{
    ASSERT_TRUE(engine.startRecording(config("take.mkv")));
    // A picture of 7680x4320 has about 133 MB, so a few of them are more than the recorder can
    // take in at this pace.
    const FramePtr huge = programFrame({7680, 4320});
    int pushed = 0;
    for (; pushed < 120 || !logged("cannot keep up"); ++pushed) {
        engine.pushVideoFrame(huge, uint64_t(pushed));
        time.advance(kFrameTime);
        // Waits for the small picture to get through, so that the recorder has dealt with the
        // first huge one before the flood goes on.
        if (pushed == 0) {
            engine.pushVideoFrame(programFrame(), 1);
            ASSERT_TRUE(waitFor([&] { return engine.lastFrameNumber() == 1; }));
        }
    }
    stopAndFinish();
    const MediaInfo info = probe(path("take.mkv"));
    EXPECT_LT(info.frames, pushed);
    // Pictures may be missing, but those kept carry their own times, so the length still follows
    // the number pushed.
    EXPECT_NEAR(info.seconds, pushed / 60.0, 0.04);
    EXPECT_EQ(logCount("cannot keep up"), 1);
}

/// A file's frame slots at 60 a second, from its first picture to the end of its last, and those without a picture,
/// read from the file's own timestamps.
struct SlotsInFile {
    int64_t frameSlots = 0;
    int64_t empty = 0;
    int64_t pictures() const { return frameSlots - empty; }
};

SlotsInFile slotsIn(const QString& path)
{
    const QJsonDocument report = QJsonDocument::fromJson(run(
        "ffprobe", {"-v", "error", "-of", "json", "-select_streams", "v:0", "-show_entries", "frame=pts_time", path}));
    std::set<int64_t> filled;
    // Rounding absorbs the file's coarser timestamps: 0.033 s * 60 = 1.98 becomes slot 2. Two
    // pictures in one slot count once.
    for (const QJsonValue frame : report["frames"].toArray())
        filled.insert(std::llround(frame["pts_time"].toString().toDouble() * 60));
    // Slots count from 0, so pictures in slots 0, 1 and 3 give 4 slots, of which 1 is empty.
    const int64_t frameSlots = filled.empty() ? 0 : *filled.rbegin() + 1;
    return {frameSlots, frameSlots - int64_t(filled.size())};
}

testing::AssertionResult agree(const RecordingEngine::TakeCount& take, const SlotsInFile& file)
{
    // Either count may differ by one slot, as the clock and the file's timestamps round
    // differently.
    if (std::abs(take.frames - file.frameSlots) <= 1 && std::abs(take.dropped - file.empty) <= 1)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the take lacks " << take.dropped << " of " << take.frames << ", its file "
                                       << file.empty << " of " << file.frameSlots;
}

TEST_F(Recording, TheTakeCountsTheSlotsItsFileLacksAndNothingElse)
{
    ASSERT_TRUE(startWithInputsAndSound());
    const std::vector<float> block(2 * 800, 0.25f);
    for (int round = 0; round < 4; ++round) {
        // Each round has 30 pictures in about 500 ms, a hole of 100 ms, or 6 slots, and 6 pictures
        // within 24 ms, which is less than two slots.
        feed(30);
        // Per-input pictures and sound are not pictures of the take.
        engine.pushSourceVideoFrame(12, programFrame(), 0);
        engine.pushAudio(7, block.data(), 800, 2, 48000);
        // Ticks that never rendered leave a hole, and a burst of ticks has more pictures than slots.
        time.advance(100ms);
        feed(6, 4ms);
    }
    const RecordingEngine::TakeCount live = engine.mainTake();
    // One round lasts 624010 µs, so four last 2496040 µs, which is 149 whole slots at 60 a second.
    EXPECT_NEAR(live.frames, 60 * (4 * (30 * 16'667 + 100'000 + 6 * 4'000)) / 1'000'000, 1);
    stopAndFinish();

    const RecordingEngine::TakeCount take = engine.mainTake();
    // While it runs, the count foresees the file: the bursts' last pictures have a slot a little beyond the clock.
    EXPECT_NEAR(live.dropped, take.dropped, 2);
    const SlotsInFile file = slotsIn(path("take.mkv"));
    EXPECT_TRUE(agree(take, file));
    EXPECT_GT(file.empty, 0);
    EXPECT_EQ(logCount(QString("'%1' is whole: the take lacks %2 of %3 frames")
                           .arg(path("take.mkv"))
                           .arg(take.dropped)
                           .arg(take.frames)),
              1);
    EXPECT_TRUE(take.failure.empty());
}

TEST_F(Recording, AFailedTakeSaysSoAndCountsWhatTheDiskLost)
{
    ASSERT_TRUE(engine.startRecording(config("take.mkv")));
    feed(60, kFrameTime, noiseFrame);
    // The first 60 pictures must be through before the disk fills up; otherwise the failure could
    // cost some of them too.
    ASSERT_TRUE(waitFor([&] { return engine.lastFrameNumber() == 60; }));
    {
        const FullDisk full;
        feed(60, kFrameTime, noiseFrame);
        ASSERT_TRUE(waitFor([&] { return !engine.mainTake().failure.empty(); }));
        // Finished while the disk is still full, so the rest of the take cannot reach the file
        // after all.
        stopAndFinish();
    }
    const RecordingEngine::TakeCount take = engine.mainTake();
    // The text of EFBIG: the full disk is simulated by a limit on the size of files.
    EXPECT_EQ(take.failure, "File too large");
    // The file ends where the disk filled up: the take lacks what it holds not, up to the take's end.
    const SlotsInFile file = slotsIn(path("take.mkv"));
    EXPECT_NEAR(take.frames - take.dropped, file.pictures(), 1);
    EXPECT_NEAR(take.frames, 120, 1);
    EXPECT_GE(take.dropped, 60);
    EXPECT_EQ(logCount("' is whole"), 0);
    EXPECT_EQ(logCount(QString("'%1' failed: File too large; the take lacks %2 of %3 frames")
                           .arg(path("take.mkv"))
                           .arg(take.dropped)
                           .arg(take.frames)),
              1);
}

/// Full HD pictures of their own, whose bytes are counted for as long as anyone holds them.
class CountedPictures {
public:
    CountedPictures()
    {
        m_noise.fill(0);
        // A fixed seed gives the same noise in each run.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(m_noise.bits()), m_noise.sizeInBytes() / 4);
    }

    FramePtr make()
    {
        const size_t bytes = size_t(m_noise.sizeInBytes());
        // The live count is atomic because the last holder of a picture may release it on another
        // thread. The peak is touched only by the thread that calls make().
        m_peak = std::max(m_peak, m_live += bytes);
        // The deleter reaches back into this object, which must therefore outlive the pictures it
        // made.
        PixelBuffer pixels(new uint8_t[bytes], [this, bytes](const uint8_t* data) {
            m_live -= bytes;
            delete[] data;
        });
        // Each picture owns a full copy of the noise, 8294400 bytes, so the count reflects memory
        // that is really held.
        std::memcpy(pixels.get(), m_noise.constBits(), bytes);
        return std::make_shared<AVFrameBundle>(
            AVFrameBundle{.data = std::move(pixels), .width = m_noise.width(), .height = m_noise.height()});
    }

    size_t peak() const { return m_peak; }

private:
    QImage m_noise{1920, 1080, QImage::Format_RGBX8888};
    std::atomic<size_t> m_live = 0;
    size_t m_peak = 0;
};

TEST_F(Recording, AFileSetAsideByALaterTakeIsToldByItsFinalName)
{
    // A later take of ours on the same path sets the file aside while it is still being written, also an empty one.
    for (const bool empty : {false, true}) {
        RecordingFile file(config("take.mkv"));
        ASSERT_TRUE(file.open(time.now()));
        if (!empty)
            file.write(*programFrame(), time.now());
        else
            ASSERT_TRUE(QFile::resize(path("take.mkv"), 0));
        const std::optional<QString> aside = setFileAside(path("take.mkv"), true);
        ASSERT_TRUE(aside && !aside->isEmpty());
        file.close();
        EXPECT_EQ(QString::fromStdString(file.currentName()), *aside) << empty;
        // Clears the folder for the second round.
        ASSERT_TRUE(QFile::remove(*aside));
    }
}

TEST_F(Recording, AStalledTakeCostsNoMoreThanItsQueueStopsAtOnceAndPlaysToItsEnd)
{
    // The recorder's thread stalls on its output, a pipe that nobody reads until the take is stopped.
    HeldPipe pipe(path("take.ts"), path("played.ts"));
    ASSERT_TRUE(pipe.made());
    RecordingConfig settings = config("take.ts", "ts");
    settings.encoder = {.hwAccel = EncoderConfig::HwAccel::Software};
    ASSERT_TRUE(engine.startRecording(settings));

    CountedPictures pictures;
    constexpr int kPushed = 120;
    for (int pushed = 1; pushed <= kPushed; ++pushed) {
        // The temporary leaves the engine as the only holder, so a picture that is dropped lowers
        // the live count at once.
        engine.pushVideoFrame(pictures.make(), uint64_t(pushed));
        time.advance(kFrameTime);
    }
    // The frames in the queue, the one in the encoder's hands and the one being pushed.
    EXPECT_LE(pictures.peak(), Recorder::kQueueBytes + 2 * kFullHdPictureBytes);
    EXPECT_EQ(logCount("cannot keep up"), 1);
    const RecordingEngine::TakeCount take = engine.mainTake();
    EXPECT_EQ(take.frames, kPushed);
    EXPECT_GT(take.dropped, kPushed / 2);

    engine.stopRecording();
    EXPECT_FALSE(pipe.rescued()) << "the stop waited for the stalled writer";
    EXPECT_FALSE(engine.isRecording());
    EXPECT_TRUE(engine.isFinishing());
    // The stop must not throw away what is still queued, so the number of lost pictures stays as
    // it was.
    EXPECT_EQ(engine.mainTake().dropped, take.dropped);
    // The next take need not wait for the last one's file either.
    ASSERT_TRUE(engine.startRecording(config("next.mkv")));
    feed(3);
    engine.stopRecording();
    // The second take may be done already, but the first is still held by its pipe.
    EXPECT_TRUE(engine.isFinishing());

    // From here on the pipe is read, and the stalled writer can empty its queue.
    pipe.waitUntilCopied();
    ASSERT_TRUE(waitFor([&] { return !engine.isFinishing(); }));
    EXPECT_EQ(logCount("' is whole"), 2);
    const MediaInfo info = probe(path("played.ts"));
    EXPECT_NEAR(info.frames, kPushed - take.dropped, 1);
    EXPECT_EQ(logCount(QString("is whole: the take lacks %1 of %2 frames").arg(kPushed - info.frames).arg(kPushed)), 1);
    // 120 pushes make 2 seconds, however many pictures in between were dropped.
    EXPECT_NEAR(info.seconds, kPushed / 60.0, 0.05);
    EXPECT_EQ(probe(path("next.mkv")).frames, 3);
}

TEST_F(Recording, PartsSplitByTimeOrSizeWithoutLosingAFrame)
{
    // The number is padded to three digits but may grow beyond them, and the dot in the folder's
    // name is not taken for the start of an extension.
    EXPECT_EQ(segmentFileName("a.b/take", 1000), "a.b/take_1000");
    RecordingConfig byTime = config("time.mkv");
    byTime.segmentEnabled = true;
    byTime.segmentMinutes = 1;
    ASSERT_TRUE(engine.startRecording(byTime));
    // Pictures lie at 0, 10 and so on up to 90 seconds. Those from 0 to 50 fill the first minute,
    // six of them, and the one at 60 opens the second part, which gets four.
    feed(10, 10s);
    stopAndFinish();

    RecordingConfig bySize = config("size.mkv");
    bySize.segmentEnabled = true;
    bySize.segmentSizeMb = 1;
    ASSERT_TRUE(engine.startRecording(bySize));
    // Noise, because plain two-tone pictures would hardly add up to a megabyte in 120 frames.
    feed(120, kFrameTime, noiseFrame);
    stopAndFinish();

    ASSERT_THAT(files(), ElementsAre("size_000.mkv", "size_001.mkv", "time_000.mkv", "time_001.mkv"));
    EXPECT_EQ(probe(path("time_000.mkv")).frames, 6);
    EXPECT_EQ(probe(path("time_001.mkv")).frames, 4);
    const MediaInfo last = probe(path("size_001.mkv"));
    // The second part has to play without the first, so it must begin with a key frame.
    EXPECT_TRUE(last.startsOnKeyFrame);
    EXPECT_EQ(probe(path("size_000.mkv")).frames + last.frames, 120);
}

TEST_F(Recording, AFullDiskIsReportedOnceAndRecordingResumes)
{
    RecordingFile file(config("take.mkv"));
    const auto record = [&](int frames) {
        for (int i = 0; i < frames; ++i, time.advance(kFrameTime))
            file.write(*noiseFrame(), time.now());
    };
    record(150);
    {
        const FullDisk full;
        // Four seconds of failing writes, yet only one message may be logged for them.
        record(240);
    }
    EXPECT_EQ(logCount("cannot write"), 1);
    record(90);
    file.close();

    ASSERT_EQ(files().size(), 2);
    // '-' sorts before '.', so the first name is the file set aside when the disk filled up, and
    // take.mkv is the one recording resumed in.
    EXPECT_GE(probe(path(files().first())).frames, 100);
    const MediaInfo resumed = probe(path("take.mkv"));
    // Only a third of the last 90 pictures is required, since writing need not resume with the
    // first of them.
    EXPECT_GE(resumed.frames, 30);
    EXPECT_TRUE(resumed.startsOnKeyFrame);
}

TEST_F(Recording, CarriesSoundChaptersAndPerInputFiles)
{
    ASSERT_TRUE(startWithInputsAndSound());
    const std::vector<float> block(2 * 800, 0.25f);
    for (int i = 0; i < 120; ++i) {
        // True for i = 0 and 90, which puts the second chapter at 90 / 60 = 1.5 seconds.
        if (i % 90 == 0)
            engine.addChapterMarker(i == 0 ? "Opening" : "Interview");
        engine.pushAudio(7, block.data(), 800, 2, 48000);
        // The take has no track of key 8, so this sound must not lengthen or join the one of key
        // 7.
        engine.pushAudio(8, block.data(), 800, 2, 48000);
        if (i < 3)
            engine.pushSourceVideoFrame(12, programFrame({63 + 20 * i, 36}), 0);
        feed(1);
    }
    stopAndFinish();

    const MediaInfo info = probe(path("take.mkv"));
    EXPECT_EQ(info.frames, 120);
    EXPECT_EQ(info.audioCodec, "aac");
    EXPECT_NEAR(info.seconds, 2.0, 0.05);
    const QByteArray sound = run("ffmpeg", {"-v", "error", "-i", path("take.mkv"), "-f", "f32le", "-"});
    // A stereo sample is two floats of 4 bytes, hence the 8. Two seconds at 48 kHz make 96000
    // samples, and the tolerance is two AAC frames of 1024.
    EXPECT_NEAR(double(sound.size()) / 8, 96'000, 2048);
    ASSERT_EQ(info.chapters.size(), 2);
    EXPECT_EQ(info.chapters[1]["tags"]["title"].toString(), "Interview");
    EXPECT_NEAR(info.chapters[1]["start_time"].toString().toDouble(), 1.5, 0.01);
    // The last chapter has no marker after it, so it ends with the take.
    EXPECT_NEAR(info.chapters[1]["end_time"].toString().toDouble(), 2.0, 0.01);

    const MediaInfo input = probe(path("source_12.mkv"));
    EXPECT_EQ(input.frames, 3);
    EXPECT_EQ(input.size, QSize(64, 36));
    EXPECT_TRUE(showsProgram(path("source_12.mkv"), 2));
}

} // namespace
} // namespace sorvane
