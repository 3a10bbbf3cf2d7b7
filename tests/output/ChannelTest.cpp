/*
 * Tests the streaming channels of an output manager, from the settings and the ffmpeg command line
 * to real child processes that publish to local listeners. Pictures and sound are pushed into the
 * manager, which hands them to a child for each channel; the results are read from the received
 * files, the channel's status and the log. Relaunch delays run on a clock that the tests move by
 * hand, while the children themselves run in real time. Stopping a channel does not wait for its
 * child, so a test that needs the child gone or its recording complete waits separately.
 */
#include "Pictures.h"
#include "core/Files.h"
#include "output/OutputManager.h"
#include "output/streaming/FFmpegCommand.h"
#include "output/streaming/StreamChannelSettings.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/RtmpServer.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <numbers>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;
using Protocol = ProcessStreamConfig::Protocol;

// The clock is declared before the manager that reads it, and the folder with the scripts before
// both, so that the manager is destroyed first.
class Channel : public testing::Test {
protected:
    static ProcessStreamConfig config(const std::string& url)
    {
        return {.url = url, .outputWidth = 320, .outputHeight = 180, .videoBitrateKbps = 400};
    }

    static std::string rtmpUrl(const char* key) { return std::string(RtmpServer::kUrl) + '/' + key; }

    /// A channel whose child is a shell script.
    ProcessStreamConfig scripted(const QByteArray& script)
    {
        // The counter gives each script a file of its own, so a second one in the same test does
        // not overwrite the first.
        const QString path = folder.filePath(QString("child%1").arg(++m_scripts));
        EXPECT_TRUE(writeFileAtomically(path, "#!/bin/sh\n" + script));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        ProcessStreamConfig result = config("udp://127.0.0.1:9");
        result.ffmpegPath = path.toStdString();
        return result;
    }

    /// Does what the render loop does, until @p condition holds.
    [[nodiscard]] bool runUntil(const std::function<bool()>& condition)
    {
        return waitFor([&] {
            if (condition())
                return true;
            // The watchdog relaunches dead children and the picture feeds live ones, so a
            // condition may depend on either. The manual clock stands still here unless the
            // condition itself advances it.
            manager.watchdogTick();
            manager.pushVideoToChannels(m_frame);
            return false;
        });
    }

    // Valid only while channel 0 exists: after a stop, streamChannel(0) is null.
    ProcessStreamStatus status() const { return manager.streamChannel(0)->status(); }

    static pid_t newestChild()
    {
        // Takes the pid from the last start in the log, so after a relaunch it names the new
        // child. At least one child must have been started, as last() needs a line to return.
        return QRegularExpression(R"(pid=(\d+))").match(logLines().filter("started (pid=").last()).captured(1).toInt();
    }

    static void expectProgram(const QString& path)
    {
        const MediaInfo info = probe(path);
        EXPECT_EQ(info.videoCodec, "h264");
        EXPECT_EQ(info.audioCodec, "aac");
        EXPECT_EQ(info.size, QSize(320, 180));
        EXPECT_EQ(info.colorSpace, "bt709");
        EXPECT_TRUE(showsProgram(path, 5));
    }

    QTemporaryDir folder;
    ManualTime time;
    OutputManager manager{nullptr, time.source()};

private:
    FramePtr m_frame = programFrame();
    int m_scripts = 0;
};

TEST(ChannelSettings, JoinTheKeyAndFollowTheResolutionOnly)
{
    // The bit rate follows from the height, not from the rate in the quality's name: "1080p
    // 10mbps" still gives 3000. A slash at the end of the URL is not doubled when the key is
    // joined on, no key adds nothing, and "720p 480p 4k" settles on 720, as does an empty quality.
    const struct {
        StreamChannelSettings settings;
        const char* url;
        int height;
        int kbps;
    } cases[] = {
        {{.url = "rtmp://h/app", .streamKey = "k", .quality = "H264 1080p 10mbps"}, "rtmp://h/app/k", 1080, 3000},
        {{.url = "rtmp://h/app/", .streamKey = "k", .quality = "H265 4K 15mbps"}, "rtmp://h/app/k", 2160, 8000},
        {{.url = "srt://h:1", .quality = "720p 480p 4k"}, "srt://h:1", 720, 1500},
        {{.quality = "480p"}, "", 480, 600},
        {{}, "", 720, 1500},
    };
    for (const auto& [settings, url, height, kbps] : cases) {
        const ProcessStreamConfig config = settings.toProcessConfig();
        EXPECT_EQ(std::tuple(config.url, config.outputHeight, config.videoBitrateKbps), std::tuple(url, height, kbps));
    }
}

TEST(ChannelCommand, TheSchemePicksTheTransport)
{
    const std::pair<ProcessStreamConfig, const char*> cases[] = {
        {{.url = "srt://h:1"}, "-muxrate 2728k srt://h:1?mode=caller&latency=120000"},
        {{.url = "srt://h:1?a=b", .srtPassphrase = "p", .srtMode = "listener"},
         "srt://h:1?a=b&mode=listener&latency=120000&passphrase=p"},
        {{.url = "udp://h:1?ttl=2"}, "-muxrate 2828k udp://h:1?ttl=2&pkt_size=1316&fifo_size=1000000"},
        {{.url = "rtmps://h/a", .protocol = Protocol::Srt}, "-rtmp_live live rtmps://h/a"},
        {{.url = "other://h", .protocol = Protocol::Rtsp}, "-rtsp_transport tcp -flush_packets 1 other://h"},
        {{.url = "x", .protocol = Protocol(7)}, "-rtmp_live live x"},
    };
    // The pair is copied, not referenced, because the loop changes the protocol and the cases are
    // const.
    for (auto [config, tail] : cases) {
        config.protocol = config.protocolFromUrl();
        EXPECT_THAT(fmt::to_string(fmt::join(ffmpegArguments(config, "fifo"), " ")), testing::EndsWith(tail));
    }
}

TEST(SoundAligner, HoldsTheSoundToThePicture)
{
    const struct {
        const char* name;
        double cardSpeed;
        int burstMs;
        int mutedMs;   ///< The card delivers nothing for this long.
        int droppedMs; ///< The picture stands still for this long.
        bool seamless;
    } cases[] = {
        {"fast card", 1.001, 5, 0, 0, true},   {"slow card", 0.999, 5, 0, 0, true},
        {"bursts", 1.0, 100, 0, 0, true},      {"underrun", 1.0, 5, 150, 0, false},
        {"card gone", 1.0, 5, 5000, 0, false}, {"dropped frames", 1.0, 5, 0, 4000, false},
    };
    // 48 samples a millisecond at 48 kHz, times two channels.
    constexpr int kFloatsPerMs = 96;
    constexpr int kTroubleMs = 10'000;
    for (const auto& [name, cardSpeed, burstMs, mutedMs, droppedMs, seamless] : cases) {
        SCOPED_TRACE(name);
        // Each sample holds the millisecond of the picture that it was mixed with.
        SoundAligner aligner;
        SoundAligner::Chunk chunk;
        int64_t mixed = 0;
        int64_t sent = 0;
        double worstOffsetMs = 0;
        int64_t silentFloats = 0;
        std::vector<float> block;
        for (int ms = 1; ms <= 100'000; ++ms) {
            // With 4000 ms dropped, the picture stays at 10000 while ms runs from 10000 to 14000,
            // and from then on it lags by 4000: at 15000 it shows 11000.
            const int pictureMs = ms - std::clamp(ms - kTroubleMs, 0, droppedMs);
            // Halving, truncating and doubling keeps the count even, so a block does not end
            // between the left and the right float.
            const int64_t due = int64_t(ms * cardSpeed * kFloatsPerMs / 2) * 2;
            // While the card is muted nothing is appended, but mixed still moves on below, so the
            // muted sound is lost rather than delivered late in one lump.
            if (ms < kTroubleMs || ms >= kTroubleMs + mutedMs)
                block.resize(block.size() + size_t(due - mixed), float(pictureMs));
            mixed = due;
            if (ms % burstMs == 0)
                aligner.push(std::exchange(block, {}));

            // The picture's position is given in floats, the same unit as sent, together with the
            // time at which it was reached.
            aligner.follow(int64_t(pictureMs) * kFloatsPerMs, TimePoint(std::chrono::milliseconds(ms)));
            for (; aligner.nextChunk(chunk); sent += int64_t(chunk.size())) {
                // Mixed samples hold 1 or more, so a zero can only be silence that the aligner put
                // in. The first two seconds may contain some while it settles.
                if (ms > 2000)
                    silentFloats += std::ranges::count(chunk, 0.0f);
                // The first float tells which picture the chunk was mixed with, and sent / 96 the
                // millisecond at which it will play. Their distance counts only from two seconds
                // after the trouble; for "card gone" that is after 17000.
                if (ms > kTroubleMs + mutedMs + droppedMs + 2000)
                    worstOffsetMs = std::max(worstOffsetMs, std::abs(chunk[0] - double(sent) / kFloatsPerMs));
            }
            // Checked at every step, also during the trouble. At picture 350, for example, at
            // least one whole millisecond of sound must have gone out.
            ASSERT_GT(sent / kFloatsPerMs, pictureMs - 350) << "ffmpeg would wait for sound";
        }
        EXPECT_LT(worstOffsetMs, 25);
        EXPECT_TRUE(!seamless || silentFloats == 0) << silentFloats;
    }
}

TEST_F(Channel, PublishesToAnRtmpServerEvenWithoutSound)
{
    const RtmpServer server;
    // No sound is pushed in this test, yet expectProgram() demands an AAC track: the channel has
    // to supply it.
    ASSERT_TRUE(manager.startStreamChannel(0, config(rtmpUrl("s3cret"))));
    ASSERT_TRUE(runUntil([&] {
        return QFileInfo(server.recording("s3cret")).size() > 50'000 && status().bitrateKbps > 0 && status().fps > 0;
    }));
    EXPECT_EQ(status().state, ProcessStreamState::Live);
    manager.stopStreamChannel(0);
    // The stop returns before the child has ended; without this wait the recording might be probed
    // half written.
    manager.waitUntilClosed();
    expectProgram(server.recording("s3cret"));
    EXPECT_FALSE(logged("s3cret"));
}

TEST_F(Channel, PublishesOverSrtUdpAndRtsp)
{
    const struct {
        const char* url;
        QStringList listen;
    } cases[] = {
        {"srt://127.0.0.1:9000?tlpktdrop=0", {"-i", "srt://127.0.0.1:9000?mode=listener&passphrase=0123456789"}},
        {"udp://127.0.0.1:9001", {"-i", "udp://127.0.0.1:9001"}},
        {"rtsp://127.0.0.1:9002/live", {"-rtsp_flags", "listen", "-i", "rtsp://127.0.0.1:9002/live"}},
    };
    for (const auto& [url, listen] : cases) {
        SCOPED_TRACE(url);
        const QString received = folder.filePath("received.mkv");
        // The listener ends by itself after 20 pictures, and its end is what the loop below waits
        // for. With -y each case overwrites the file of the one before.
        const ChildProcess listener("ffmpeg", QStringList{"-v", "fatal", "-y", "-analyzeduration", "2500000"} + listen +
                                                  QStringList{"-c", "copy", "-frames:v", "20", received});
        ProcessStreamConfig settings = config(url);
        settings.srtPassphrase = "0123456789";
        ASSERT_TRUE(manager.startStreamChannel(0, settings));
        // A child that comes before its listener fails and is relaunched.
        ASSERT_TRUE(runUntil([&] {
            // Moves the clock past the retry delays, so that a child that failed is launched
            // again.
            time.advance(10ms);
            return listener.state() == QProcess::NotRunning;
        }));
        manager.stopStreamChannel(0);
        expectProgram(received);
    }
    EXPECT_FALSE(logged("0123456789"));
}

/// The times at which a detecting filter of ffmpeg sets @p tag.
std::vector<double> detect(const QString& graph, const QString& tag)
{
    // ffprobe prints one bare value per line. If the filter finds nothing, splitting the empty
    // output still yields one entry, 0.
    std::vector<double> times;
    const QByteArray lines = run("ffprobe", {"-v", "error", "-f", "lavfi", graph, "-show_entries", "frame_tags=" + tag,
                                             "-of", "default=nw=1:nk=1"});
    for (const QByteArray& line : lines.trimmed().split('\n'))
        times.push_back(line.toDouble());
    return times;
}

TEST_F(Channel, SoundStaysWithThePictureAfterAStall)
{
    const RtmpServer server;
    ASSERT_TRUE(manager.startStreamChannel(0, config(rtmpUrl("sync"))));
    const pid_t child = newestChild();
    // A stopped child reads nothing, so the channel's queue fills and pictures are dropped.
    kill(child, SIGSTOP);

    // A flash and a beep begin together once a second, from the moment when the child, run again, has taken the
    // pictures queued for it: on a busy machine it may take seconds to catch up, while the frames that it missed are
    // still being dropped. Each picture goes with the sound that follows it, so that a test held up between two
    // pictures sends a beep neither before nor after its flash.
    const FramePtr dark = frameFromImage(twoToneImage(Qt::black, Qt::black));
    const FramePtr flash = frameFromImage(twoToneImage(Qt::white, Qt::white));
    // The real clock, not the manual one: sound must come at the pace at which ffmpeg and the
    // server work.
    const TimePoint start = steadyNow();
    bool resumed = false;
    std::optional<int64_t> caughtUpAt;
    int64_t sample = 0;
    bool on = false;
    ASSERT_TRUE(waitFor([&] {
        std::vector<float> block;
        // Catches the sound up with the clock at 48 samples a millisecond, two floats each. The
        // sine repeats every 48 samples, a 1 kHz tone.
        for (const auto due = int64_t(millisecondsBetween(start, steadyNow()) * 48); sample < due; ++sample)
            block.resize(block.size() + 2, on ? float(0.5 * std::sin(double(sample) * std::numbers::pi / 24)) : 0);
        manager.pushAudioToChannels(block.data(), int(block.size()));
        // Of each 48000 samples, about the first 30000 are dark and silent and the rest, 375 ms,
        // carry flash and beep. Sound pushed in the next round uses the value set here.
        on = caughtUpAt && (sample - *caughtUpAt) % 48'000 > 30'000;
        manager.pushVideoToChannels(on ? flash : dark);
        // The child continues once 15 pictures are lost, and the pattern starts only when the
        // queue has been seen empty after that.
        if (!resumed && status().droppedFrames >= 15)
            resumed = kill(child, SIGCONT) == 0;
        else if (resumed && !caughtUpAt && status().queuedFrames == 0)
            caughtUpAt = sample;
        return caughtUpAt && sample - *caughtUpAt > 6 * 48'000 && QFileInfo(server.recording("sync")).size() > 300'000;
    }));
    manager.stopStreamChannel(0);
    manager.waitUntilClosed();

    // The end of a black stretch marks the start of a flash, as the end of a silence marks the
    // start of a beep.
    const std::vector<double> flashes =
        detect("movie=" + server.recording("sync") + ",blackdetect=d=0.1", "lavfi.black_end");
    const std::vector<double> beeps =
        detect("amovie=" + server.recording("sync") + ",silencedetect=d=0.1", "lavfi.silence_end");
    std::vector<double> offsets;
    // Pairs each flash with the beep nearest in time and keeps their distance in seconds.
    for (const double time : flashes)
        offsets.push_back(
            std::abs(std::ranges::min(beeps, {}, [&](double beep) { return std::abs(beep - time); }) - time));
    // The median, because a busy machine may hold the channel's own threads up between a flash and its beep.
    std::ranges::sort(offsets);
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_LT(offsets[offsets.size() / 2], 0.1);
    RecordProperty("offsetsSeconds", testing::PrintToString(offsets));
}

TEST_F(Channel, AKilledChildIsRelaunched)
{
    const RtmpServer server;
    ASSERT_TRUE(manager.startStreamChannel(0, config(rtmpUrl("key"))));
    const auto isPublishing = [&] { return QFileInfo(server.recording("key")).size() > 50'000; };
    ASSERT_TRUE(runUntil(isPublishing));
    // With the old file gone, the same check can only succeed again through what the relaunched
    // child publishes.
    QFile::remove(server.recording("key"));
    kill(newestChild(), SIGKILL);
    ASSERT_TRUE(runUntil(isPublishing));
    EXPECT_EQ(logCount("auto-reconnect attempt #1 (next retry in 2s)"), 1);
    manager.stopAllOutputs();
    manager.waitUntilClosed();
    expectProgram(server.recording("key"));
}

TEST_F(Channel, RelaunchesBackOffAndEndWhenOneCannotStart)
{
    ProcessStreamConfig settings = config("udp://127.0.0.1:9");
    // A folder cannot be executed, so each launch succeeds at first and its child then fails.
    settings.ffmpegPath = "/usr";
    ASSERT_TRUE(manager.startStreamChannel(0, settings));
    // Pushes pictures but leaves out the watchdog, so a relaunch happens only where the test asks
    // for it.
    const auto waitForDeath = [&] {
        return waitFor([&] {
            manager.pushVideoToChannels(programFrame());
            return status().state == ProcessStreamState::Error;
        });
    };
    int attempt = 0;
    ASSERT_TRUE(waitForDeath());
    // The delay doubles from 2 to 8 and is then held at 15 instead of 16. The first relaunch comes
    // without any delay.
    for (const int seconds : {2, 4, 8, 15, 15}) {
        manager.watchdogTick();
        EXPECT_TRUE(logged(QString("attempt #%1 (next retry in %2s)").arg(++attempt).arg(seconds)));
        ASSERT_TRUE(waitForDeath());
        // One millisecond short of the delay the watchdog must still hold back. The last
        // millisecond is added below, so the tick that opens the next round finds the relaunch
        // due.
        time.advance(std::chrono::seconds(seconds) - 1ms);
        manager.watchdogTick();
        EXPECT_EQ(logCount("relaunched"), attempt);
        EXPECT_TRUE(manager.isStreamChannelRunning(0));
        time.advance(1ms);
    }
    // A wait status of 32512 is 127 * 256, exit code 127, with which a shell reports a command it
    // could not run.
    EXPECT_TRUE(waitFor([] { return logged("reaped (status=32512)"); }));

    // The FIFO's folder is the process's, and nobody else may look into it.
    const QString fifo = QString::fromStdString(audioFifoPath(0));
    const QFileInfo folder(QFileInfo(fifo).path());
    EXPECT_EQ(folder.ownerId(), getuid());
    // Clears the owner's and the current user's bits; what remains would be access for the group
    // or others.
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadOwner |
                                       QFile::WriteOwner | QFile::ExeOwner),
              QFile::Permissions());
    EXPECT_FALSE(fifo.startsWith("/tmp/sorvane_audio_"));
    // The retry is due by now. A folder in the FIFO's place makes mkfifo fail, which ends the
    // channel for good instead of scheduling another attempt.
    ASSERT_TRUE(QFile::remove(fifo) && QDir().mkdir(fifo));
    manager.watchdogTick();
    EXPECT_FALSE(manager.anyStreamChannelRunning());
    EXPECT_FALSE(manager.startStreamChannel(0, settings));
    EXPECT_THAT(manager.channelLastError(0), testing::StartsWith("mkfifo failed: "));
    QDir().rmdir(fifo);
    EXPECT_TRUE(manager.startStreamChannel(0, settings));
    EXPECT_EQ(manager.channelLastError(0), "");
}

TEST_F(Channel, StopReturnsAtOnceAndAChildThatHangsIsReapedAllTheSame)
{
    // An ignored signal stays ignored across exec, so sleep does not react to SIGTERM either. It
    // does not read its input, which lets the queue fill to its 30 frames.
    ASSERT_TRUE(manager.startStreamChannel(0, scripted("trap '' TERM; echo bitrate=1 >&2; exec sleep 600")));
    const pid_t child = newestChild();
    ASSERT_TRUE(runUntil([&] { return status().droppedFrames > 0 && status().bitrateKbps == 1; }));
    EXPECT_EQ(status().queuedFrames, 30);

    manager.stopAllStreamChannels();
    EXPECT_EQ(manager.streamChannel(0), nullptr);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(audioFifoPath(0))));
    // Signal 0 only asks whether the process exists. It must still be there now and be gone once
    // the log reports it reaped, with status 9 for SIGKILL.
    EXPECT_EQ(kill(child, 0), 0) << "the stop waited for the child";
    EXPECT_TRUE(runUntil([] { return logged("reaped (status=9)"); }));
    EXPECT_NE(kill(child, 0), 0);
}

TEST_F(Channel, TheChildsMessagesAreReadAndMaskedBeforeTheyAreCut)
{
    // The loop leaves the last argument, the URL, in destination. With 215 zeros before it the URL
    // starts after 222 characters, and the line is 266 long raw but 248 masked. A cut made first
    // could leave a piece of the key that the mask no longer recognises.
    ProcessStreamConfig settings = scripted(R"(
        for destination; do :; done
        printf 'Error %0215d %s\nframe=1 bitrate= 2500.9kbits/s\rbitrate=N/A\r' 0 "$destination" >&2
        exec cat >/dev/null)");
    settings.url = "rtsp://me:pw@host/live/top/secret-stream-key";
    settings.streamKey = "top/secret-stream-key";
    ASSERT_TRUE(manager.startStreamChannel(0, settings));
    // The statistics end in carriage returns instead of line feeds, and 2500.9 is truncated to
    // 2500.
    ASSERT_TRUE(runUntil([&] { return status().bitrateKbps == 2500; }));
    EXPECT_THAT(status().lastError, testing::EndsWith("rtsp://****@host/live/****"));
    manager.stopStreamChannel(0);
    EXPECT_EQ(logCount("ffmpeg stderr: Error"), 1);
    EXPECT_FALSE(logged("top/") || logged("me:pw"));
}

TEST_F(Channel, ChannelsComeAndGoUnderTheAudioCallback)
{
    const ProcessStreamConfig settings = scripted("exec cat >/dev/null");
    // Pushes sound from a second thread about every 100 µs while channels are created and
    // destroyed. As a jthread it is stopped and joined before the fixture goes.
    const std::jthread callback([&](const std::stop_token& stop) {
        const std::vector<float> block(512, 0.5f);
        for (; !stop.stop_requested(); std::this_thread::sleep_for(100us))
            manager.pushAudioToChannels(block.data(), int(block.size()));
    });
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(manager.startStreamChannel(1, settings) && manager.startStreamChannel(0, settings));
        ASSERT_TRUE(runUntil([&] { return status().state == ProcessStreamState::Live; }));
        // After even rounds the channels keep running and the next start has to replace them;
        // after odd rounds they are stopped first. Either way ten rounds of two channels leave 20
        // children to reap.
        if (round % 2 == 1)
            manager.stopAllStreamChannels();
    }
    manager.stopAllStreamChannels();
    manager.waitUntilClosed();
    EXPECT_EQ(logCount("reaped"), 20);
}

} // namespace
} // namespace sorvane
