/*
 * Runs an output manager against local servers, silent peers and files, and judges it by its
 * states, its log and what arrived at the other end. The fixture works on one output, "main":
 * start() replaces and launches it, connected() waits for the outcome, and the feed helpers push
 * frames until a condition holds. Opening and closing go on in the background, so the tests poll
 * for a result or call waitUntilClosed() before they read a file. Log counts add up within a test
 * unless it clears the log.
 */
#include "Pictures.h"
#include "output/OutputManager.h"
#include "sources/FFmpegMessages.h"

extern "C" {
#include <libavutil/log.h>
}
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/RtmpServer.h"
#include "support/SilentNameServer.h"
#include "support/Wait.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>

#include <fcntl.h>
#include <unistd.h>

namespace sorvane {
namespace {

using namespace test;
using Protocol = StreamConfig::Protocol;

class NamedOutput : public testing::Test {
protected:
    // Removes the previous "main" first, since adding a name that is still busy would leave its
    // old configuration in place. The result of startOutput() is dropped here; tests learn the
    // outcome from connected() or the output's state.
    void start(StreamConfig config)
    {
        config.encoder = smallEncoder();
        manager.removeOutput("main");
        manager.addOutput("main", config);
        manager.startOutput("main");
    }

    void startRtmp(int reconnectAttempts, int reconnectDelayMs)
    {
        start({.url = std::string(RtmpServer::kUrl) + "/s3cret",
               .reconnectAttempts = reconnectAttempts,
               .reconnectBaseDelayMs = reconnectDelayMs});
    }

    // Each poll pushes one frame, moves the manual clock by 17 ms and only then tests the
    // condition, so an output under test gets both input and time while the test waits. A false
    // result means that the wait ran out.
    [[nodiscard]] bool feedUntil(const std::function<bool()>& condition)
    {
        return waitFor([&] {
            manager.pushVideoFrame(m_frame, 0);
            time.advance(std::chrono::milliseconds(17));
            return condition();
        });
    }

    [[nodiscard]] bool feedUntilFileHolds(const QString& path, qint64 bytes)
    {
        return feedUntil([&] { return QFileInfo(path).size() >= bytes; });
    }

    // Leaving the Connecting state can mean success or failure, so hasActiveOutputs() decides
    // between them. A connection attempt that outlasts the wait also gives false.
    [[nodiscard]] bool connected()
    {
        return waitFor([&] { return manager.outputState("main") != StreamOutput::State::Connecting; }) &&
               manager.hasActiveOutputs();
    }

    // stopOutput() returns while the output may still be closing; the second call makes sure that
    // a file is finished before a test probes it.
    void stop()
    {
        manager.stopOutput("main");
        manager.waitUntilClosed();
    }

    ManualTime time;
    // Must stay below time, whose source it takes when it is constructed.
    OutputManager manager{nullptr, time.source()};

private:
    FramePtr m_frame = programFrame({64, 36});
};

TEST_F(NamedOutput, ReconnectsOnAKeyFrameWhenTheServerComesBack)
{
    std::optional<RtmpServer> server(std::in_place);
    startRtmp(1000, 20);
    // "main" is running, so this must not replace its URL: the recording checked below still
    // arrives under the first one. "idle" is added but not started, and therefore has no status.
    manager.addOutput("main", {.url = "ignored"});
    manager.addOutput("idle", {});
    ASSERT_TRUE(connected());
    EXPECT_THAT(manager.outputStatuses(), testing::ElementsAre("main"));
    ASSERT_TRUE(feedUntilFileHolds(server->recording("s3cret"), 3000));

    server.reset();
    // A failed open after the server is gone shows that a reconnect was tried; with 1000 attempts
    // allowed the output still counts as active.
    ASSERT_TRUE(feedUntil([] { return logged("avio_open2 failed"); }));
    EXPECT_TRUE(manager.hasActiveOutputs());
    server.emplace();
    ASSERT_TRUE(feedUntilFileHolds(server->recording("s3cret"), 3000));
    stop();

    EXPECT_FALSE(manager.hasActiveOutputs());
    EXPECT_TRUE(probe(server->recording("s3cret")).startsOnKeyFrame);
    EXPECT_TRUE(showsProgram(server->recording("s3cret")));
    EXPECT_FALSE(logged("s3cret"));
}

TEST_F(NamedOutput, GivesUpOrIsStoppedWhileItWaitsToReconnect)
{
    std::optional<RtmpServer> server(std::in_place);
    startRtmp(2, 0);
    ASSERT_TRUE(connected());
    server.reset();
    ASSERT_TRUE(feedUntil([&] { return !manager.hasActiveOutputs(); }));
    // One failed open for each of the two permitted attempts.
    EXPECT_EQ(logCount("avio_open2 failed"), 2);

    server.emplace();
    // An output that has given up can be started again under its kept configuration.
    EXPECT_TRUE(manager.startOutput("main"));
    EXPECT_TRUE(connected());

    startRtmp(1000, 30'000);
    ASSERT_TRUE(connected());
    server.reset();
    // The first such message came from the server loss above, the second from this one. The output
    // now faces a reconnect delay of 30 seconds, and the stop has to cut that short.
    ASSERT_TRUE(feedUntil([] { return logCount("encodeFrame failed") == 2; }));
    manager.stopAllOutputs();
    manager.waitUntilClosed();
    // Still the two from the first half, so the stopped output made no further attempt to open its
    // URL.
    EXPECT_EQ(logCount("avio_open2 failed"), 2);
}

TEST_F(NamedOutput, APeerThatNeverAnswersHoldsNeitherTheStartNorTheStop)
{
    // The system completes the TCP connection for a listening socket, but nothing here replies to
    // the RTMP handshake.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost, 1935));
    startRtmp(0, 0);
    EXPECT_EQ(manager.outputState("main"), StreamOutput::State::Connecting);
    // An output counts as busy while it connects and, as seen below, while it closes.
    EXPECT_EQ(manager.busyOutputs(), 1);
    EXPECT_FALSE(connected());
    EXPECT_TRUE(logged("failed to open output URL 'rtmp://127.0.0.1:1935/live/****'"));
    EXPECT_EQ(manager.busyOutputs(), 0);

    // Stopped while it waits for the handshake, it closes on its own.
    startRtmp(0, 0);
    manager.stopOutput("main");
    EXPECT_EQ(manager.outputState("main"), StreamOutput::State::Closing);
    EXPECT_EQ(manager.busyOutputs(), 1);
    EXPECT_TRUE(waitFor([&] { return manager.busyOutputs() == 0; }));
}

TEST_F(NamedOutput, AHostNameWithoutAnAnswerHoldsTheOutputNoLongerThanItsStartAndNothingAfterAStop)
{
    // Without a bound, each question would wait half a minute.
    qputenv("RES_OPTIONS", "timeout:30 attempts:1");
    const SilentNameServer names;
    if (!names.isListening())
        GTEST_SKIP() << "the resolver's name server is not an IPv4 address";

    start({.url = "rtmp://stream.example/live/key", .reconnectAttempts = 0});
    EXPECT_EQ(manager.busyOutputs(), 1);
    // The lookup gives up after 3000 ms; ten seconds leave slack for a slow machine.
    EXPECT_TRUE(waitFor([&] { return manager.busyOutputs() == 0; }, std::chrono::seconds(10)));
    EXPECT_TRUE(logged("no answer for the host 'stream.example' within 3000 ms"));

    start({.url = "srt://stream.example:9000", .reconnectAttempts = 0});
    manager.stopOutput("main");
    // Two seconds are less than the 3000 ms limit on the lookup, so passing shows that the stop
    // ended the wait, not the limit.
    EXPECT_TRUE(waitFor([&] { return manager.busyOutputs() == 0; }, std::chrono::seconds(2)));
}

TEST(OutputTable, ForgetsTheOldestIdleNamesButNeverOneThatIsBusy)
{
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost, 1935));
    OutputManager outputs;
    const auto name = [](const char* kind, int i) { return std::string(kind) + std::to_string(i); };
    const StreamConfig waiting{.url = std::string(RtmpServer::kUrl) + "/key", .encoder = smallEncoder()};
    // Fills the table with outputs that hang on the mute server. With all 8 places busy there is
    // no idle name to forget, so "late" is turned away.
    for (int i = 0; i < OutputManager::kMostKeptOutputs; ++i) {
        outputs.addOutput(name("busy", i), waiting);
        ASSERT_TRUE(outputs.startOutput(name("busy", i)));
    }
    outputs.addOutput("late", waiting);
    EXPECT_TRUE(logged("stream 'late' not added: 8 outputs are busy already"));
    // Once their connections have failed the outputs are idle, and newer names may push them out.
    ASSERT_TRUE(waitFor([&] { return outputs.busyOutputs() == 0; }));

    // A thousand names tried once each leave only the last few behind.
    for (int i = 0; i < 1000; ++i)
        outputs.addOutput(name("once", i), {.url = "rtmp://127.0.0.1:1/live/key", .encoder = smallEncoder()});
    EXPECT_FALSE(outputs.startOutput("busy0"));
    // With 8 names kept out of 1000, the survivors are once992 to once999: once991 is already
    // forgotten and once992 can still be started.
    EXPECT_FALSE(outputs.startOutput(name("once", 1000 - OutputManager::kMostKeptOutputs - 1)));
    EXPECT_TRUE(outputs.startOutput(name("once", 1000 - OutputManager::kMostKeptOutputs)));
}

TEST_F(NamedOutput, AnAddressOfAnotherProtocolOpensNothing)
{
    int pipe[2] = {-1, -1};
    // Non-blocking, so that reading the empty pipe below returns -1 at once instead of hanging the
    // test.
    ASSERT_EQ(pipe2(pipe, O_NONBLOCK), 0);
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));

    for (const QString& url :
         {QString("pipe:%1").arg(pipe[1]), QString("tcp://127.0.0.1:%1").arg(listener.serverPort())}) {
        start({.url = url.toStdString()});
        EXPECT_FALSE(connected()) << url.toStdString();
    }
    char byte = 0;
    // The write end is still open, so -1 means that no byte was written; a closed one would give
    // 0.
    EXPECT_EQ(read(pipe[0], &byte, 1), -1);
    EXPECT_FALSE(listener.hasPendingConnections() || listener.waitForNewConnection(0));
    close(pipe[0]);
    close(pipe[1]);
}

TEST_F(NamedOutput, TheLibrariesOwnMessagesShowNoPassphrase)
{
    maskFFmpegMessages();
    // FFmpeg's log callback is global to the process and would otherwise stay in force for later
    // tests.
    const auto restore = qScopeGuard([] { av_log_set_callback(av_log_default_callback); });
    start({.protocol = Protocol::MpegTs, .url = "srt://127.0.0.1:9000?connect_timeout=50&passphrase=0123456789"});
    EXPECT_FALSE(connected());
    const QString printed = logLines().join('\n');
    // Proves that FFmpeg did print something, without which the missing passphrase would show
    // nothing.
    EXPECT_TRUE(printed.contains("FFmpeg: ")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("passphrase=****"));
    EXPECT_FALSE(printed.contains("0123456789"));
}

TEST_F(NamedOutput, WritesPlayableSegmentedAndPlainFiles)
{
    const std::pair<Protocol, const char*> cases[] = {{Protocol::Hls, "live.m3u8"},
                                                      {Protocol::Dash, "live.mpd"},
                                                      {Protocol::MpegTs, "live.ts"},
                                                      {Protocol(9), "live.flv"}};
    for (const auto& [protocol, name] : cases) {
        SCOPED_TRACE(name);
        // Without this the frame message of the previous case would end the next wait at once.
        clearLog();
        start({.protocol = protocol, .url = name});
        // The trailing space keeps longer numbers such as 3010 from matching.
        ASSERT_TRUE(feedUntil([] { return logged("encoded frame 301 "); }));
        stop();
        EXPECT_TRUE(showsProgram(QFileInfo(name).absoluteFilePath()));
    }
}

TEST_F(NamedOutput, PublishesToAnRtspListener)
{
    const char* url = "rtsp://127.0.0.1:9002/live";
    const ChildProcess listener("ffmpeg", {"-v", "fatal", "-y", "-rtsp_flags", "listen", "-i", url, "-c", "copy",
                                           "-frames:v", "20", "received.mkv"});
    start({.protocol = Protocol::Rtsp, .url = url});
    // The listener may not be ready for the first attempt, so "main" is started anew on each poll.
    // The child process exits after it has copied 20 frames, which ends the wait.
    ASSERT_TRUE(feedUntil([&] {
        manager.startOutput("main");
        return listener.state() == QProcess::NotRunning;
    }));
    EXPECT_TRUE(showsProgram("received.mkv"));
}

TEST_F(NamedOutput, TheVirtualCameraRefusesToStart)
{
    EXPECT_FALSE(manager.startVirtualCamera(1920, 1080, 30));
    EXPECT_FALSE(manager.isVirtualCameraRunning());
    EXPECT_TRUE(logged("not supported on Linux"));
}

} // namespace
} // namespace sorvane
