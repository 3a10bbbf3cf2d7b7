/*
 * Checks the HTTP routes that start and stop streams and recordings, through the ApiRig fixture.
 * Outputs connect and close on threads of their own, so the tests poll with waitFor or call
 * waitUntilClosed before they judge files and counts. The replies are compared with what the
 * output manager, the recorder and the disk show, above all where a request must be refused, must
 * not hold up others or must leave existing files whole.
 */
#include "core/Files.h"
#include "remote/ApiRig.h"
#include "support/HeldTake.h"
#include "support/JsonText.h"
#include "support/Log.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>

namespace sorvane::test {
namespace {

using testing::HasSubstr;
using Api = ApiRig;

TEST_F(Api, AStreamIsStartedOnlyWhenThatOneRuns)
{
    // The common tail of the start requests, which also closes the JSON object.
    const QByteArray small = R"(, "width": 320, "height": 180, "fps": 30, "bitrate": 500})";
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "local", "url": "local.flv")" + small).body,
              R"({"name":"local","started":true})");
    // A folder that doesn't exist makes the output fail on opening. The reply says so with started
    // false, and the status lists just the stream that runs.
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "lost", "url": "/no/such/folder/lost.flv")" + small).body,
              R"({"name":"lost","started":false})");
    EXPECT_EQ(jsonObject(call("GET", "/api/status").body)["activeStreams"], QJsonArray({"local"}));

    call("POST", "/api/stream/stop", R"({"name": "local"})");
    EXPECT_FALSE(outputs.hasActiveOutputs());
    // The stream stops being active at once, but its file may still be closing; the restart waits
    // for that.
    outputs.waitUntilClosed();
    // A name alone is enough to start again, since the url and the sizes were given under that
    // name before.
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "local"})").body, R"({"name":"local","started":true})");
    outputs.stopAllOutputs();
}

TEST_F(Api, APeerThatNeverAnswersHoldsUpNoOtherRequest)
{
    // It accepts the connection, as the system does for a listener, and never says a word.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    QTcpSocket start;
    start.connectToHost(QHostAddress::LocalHost, server.serverPort());
    const QByteArray body = R"({"name": "mute", "url": "rtmp://127.0.0.1:)" + QByteArray::number(mute.serverPort()) +
                            R"(/live/key", "width": 64, "height": 36})";
    start.write("POST /api/stream/start HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                body);
    // Wait until the output is busy, so that the requests below really arrive while the handshake
    // is pending.
    ASSERT_TRUE(waitFor([&] { return outputs.busyOutputs() == 1; }));

    EXPECT_EQ(call("GET", "/api/status").status, 200);
    EXPECT_EQ(call("POST", "/api/stream/stop", R"({"name": "other"})").status, 404);
    EXPECT_EQ(start.bytesAvailable(), 0) << "another request waited for the handshake";
    EXPECT_EQ(outputs.outputState("mute"), StreamOutput::State::Connecting);

    // The start answers once the outcome is known.
    QByteArray reply;
    EXPECT_TRUE(waitFor([&] {
        // Reading comes before the look at the state, so the last bytes are collected in the same
        // pass that sees the server close the connection.
        reply += start.readAll();
        return start.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(parseReply(reply).body, R"({"name":"mute","started":false})");
}

// An output takes up a place from connecting until it has closed, so a stop frees its place with a
// delay and a replacement needs a place beside the old one.
TEST_F(Api, NoMoreThanEightStreamsAreBusyAndAStoppedOneMakesRoom)
{
    const auto startStream = [&](int number) {
        return call("POST", "/api/stream/start",
                    R"({"name": "s)" + QByteArray::number(number) + R"(", "url": "s)" + QByteArray::number(number) +
                        R"(.flv", "width": 64, "height": 36, "fps": 30, "bitrate": 100})");
    };
    for (int number = 0; number < OutputManager::kMostBusyOutputs; ++number)
        EXPECT_EQ(jsonObject(startStream(number).body)["started"], true) << number;

    // Numbers 0 to 7 fill the eight places, so this is the ninth stream.
    const HttpReply refused = startStream(8);
    EXPECT_EQ(refused.statusLine, "HTTP/1.1 429 Too Many Requests");
    EXPECT_EQ(refused.body, R"({"error":"8 stream outputs are connecting, running or closing, the most that may at )"
                            R"(once: stop one first"})");
    EXPECT_EQ(startStream(0).status, 429) << "a replaced one holds its place until it has closed";
    // Naming s0 without new settings succeeds while it runs and takes no further place, unlike the
    // full request above, which would replace it.
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "s0"})").body, R"({"name":"s0","started":true})");
    EXPECT_EQ(outputs.busyOutputs(), 8);

    call("POST", "/api/stream/stop", R"({"name": "s0"})");
    // The place comes free when the output has closed, not when the stop is answered, hence the
    // wait before the next start.
    EXPECT_TRUE(waitFor([&] { return outputs.busyOutputs() == 7; }));
    EXPECT_EQ(jsonObject(startStream(8).body)["started"], true);
    outputs.stopAllOutputs();
    EXPECT_TRUE(waitFor([&] {
        outputs.watchdogTick();
        return outputs.busyOutputs() == 0;
    }));
}

// Links and unsuitable endings are refused, while an existing stream file is moved aside under a
// new name before the new one is written.
TEST_F(Api, APeersStreamLosesNoFileOfTheOperator)
{
    QFile settings("settings.conf");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write("[General]\nkey=value\n") > 0);
    settings.close();
    QFile show("show.flv");
    ASSERT_TRUE(show.open(QIODevice::WriteOnly) && show.write("the operator's stream") > 0);
    show.close();
    // The links end in .flv and .mkv, so their own names give no ground for a refusal. The
    // dangling one leads to a file that doesn't exist, which opening it for writing would create.
    ASSERT_TRUE(QFile::link("settings.conf", "settings_link.flv") && QFile::link("settings.conf", "settings_link.mkv"));
    ASSERT_TRUE(QFile::link("new_from_link.sh", "dangling.flv"));
    const QByteArray small = R"(, "width": 64, "height": 36, "fps": 30, "bitrate": 100})";

    // new.sh is neither a link nor an existing file, which leaves its ending as the ground for the
    // refusal.
    for (const QByteArray url : {"settings_link.flv", "dangling.flv", "new.sh"})
        EXPECT_EQ(call("POST", "/api/stream/start", R"({"url": ")" + url + '"' + small).status, 400) << url.data();
    for (const QByteArray path : {"settings_link.mkv", "new.sh"})
        EXPECT_EQ(call("POST", "/api/record/start", R"({"path": ")" + path + R"("})").status, 400) << path.data();
    EXPECT_THAT(call("POST", "/api/stream/start", R"({"url": "settings_link.flv"})").body.toStdString(),
                HasSubstr("settings_link.flv', a link to '"));

    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "show", "url": "show.flv")" + small).body,
              R"({"name":"show","started":true})");
    outputs.stopAllOutputs();
    // The files are compared below, so the outputs have to be done writing first.
    outputs.waitUntilClosed();

    EXPECT_EQ(readFile("settings.conf"), "[General]\nkey=value\n");
    EXPECT_FALSE(QFile::exists("new.sh") || QFile::exists("new_from_link.sh"));
    // An FLV file begins with these three letters, so show.flv is now the new stream and not the
    // old text.
    EXPECT_TRUE(readFile("show.flv")->startsWith("FLV"));
    const QStringList aside = QDir().entryList({"show-*.flv"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(aside[0]), "the operator's stream");
}

// An empty body records to output.mkv. The second start must neither disturb the take under way
// nor leave a file behind.
TEST_F(Api, ASecondRecordingIsRefusedWhileTheFirstGoesOn)
{
    EXPECT_EQ(call("POST", "/api/record/start", "").body, R"({"path":"output.mkv","started":true})");
    EXPECT_EQ(call("POST", "/api/record/start", R"({"path": "other.mkv"})").body,
              R"({"path":"other.mkv","started":false})");
    EXPECT_TRUE(recording.isRecording());
    EXPECT_TRUE(jsonObject(call("GET", "/api/status").body)["recording"].toBool());
    call("POST", "/api/record/stop");
    EXPECT_FALSE(recording.isRecording());
    EXPECT_TRUE(QFile::exists("output.mkv"));
    EXPECT_FALSE(QFile::exists("other.mkv"));
}

// Stopping has two stages: recording turns false at once, while recordingFinishing stays true
// until the file has been written out.
TEST_F(Api, AStopAnswersAtOnceAndTheStatusSaysWhenTheFileIsWhole)
{
    // The recorder is held on its output, a pipe that nobody reads until the stop has been answered.
    HeldPipe pipe("take.ts", "played.ts");
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(startHeldTake(recording, time, "take.ts"));

    EXPECT_EQ(call("POST", "/api/record/stop").body, R"({"stopped":true})");
    // Checked right after the reply, to show that the stop was answered while the recorder was
    // still held on the pipe.
    EXPECT_FALSE(pipe.rescued()) << "the stop waited for the recorder";
    QJsonObject status = jsonObject(call("GET", "/api/status").body);
    EXPECT_FALSE(status["recording"].toBool());
    EXPECT_TRUE(status["recordingFinishing"].toBool());
    // The counts of the take remain readable after the stop, while the file is being finished.
    EXPECT_EQ(status["recordingFrames"].toInt(), 60);
    EXPECT_EQ(status["recordingDroppedFrames"].toInt(), 0);

    pipe.waitUntilCopied();
    // Polled, because the recorder may need a moment after the pipe has been emptied to report
    // that it is done.
    ASSERT_TRUE(waitFor([&] { return !jsonObject(call("GET", "/api/status").body)["recordingFinishing"].toBool(); }));
    EXPECT_TRUE(logged("'take.ts' is whole: the take lacks 0 of 60 frames"));
}

} // namespace
} // namespace sorvane::test
