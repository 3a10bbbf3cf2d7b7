#include "e2e/RunningProgram.h"
#include "output/streaming/StreamKeyStore.h"
#include "support/Clips.h"
#include "support/HttpClient.h"
#include "support/JsonText.h"
#include "support/Keyring.h"
#include "support/Matchers.h"
#include "support/MediaProbe.h"
#include "support/RtmpServer.h"
#include "support/SoundCard.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTcpSocket>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorvane::test {
namespace {

constexpr quint16 kHttpPort = 9088;
constexpr quint16 kTcpPort = 8099;
constexpr char kStreamKey[] = "live-7f3a9c2e51";

/// One line of the TCP command port.
QByteArray command(const QByteArray& line)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, kTcpPort);
    client.write(line + "\n");
    EXPECT_TRUE(waitFor([&] { return client.canReadLine(); }));
    return client.readLine().trimmed();
}

QJsonObject post(const QByteArray& path, const QByteArray& body = "{}")
{
    const HttpReply reply = httpRequest(kHttpPort, "POST", path, body);
    EXPECT_EQ(reply.status, 200) << path.toStdString() << ": " << reply.body.toStdString();
    return jsonObject(reply.body);
}

QByteArray pathBody(const QString& path)
{
    return R"({"path": ")" + path.toUtf8() + "\"}";
}

/// The loudest sample of the file's sound, from 0 to 1.
double soundPeak(const QString& path)
{
    const QByteArray samples = run("ffmpeg", {"-v", "error", "-i", "file:" + path, "-map", "0:a", "-ac", "1", "-f",
                                              "s16le", "-acodec", "pcm_s16le", "-"});
    int peak = 0;
    for (qsizetype at = 0; at + 1 < samples.size(); at += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, samples.constData() + at, sizeof sample);
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak / 32768.0;
}

/// Whether the screen shows the two tones, above and below, in the middle of the program monitor.
testing::AssertionResult programShows(const RunningProgram& program, const QColor& top, const QColor& bottom)
{
    constexpr double kQuarterOfMonitor = 0.06;
    const QPointF middle = RunningProgram::kProgramMonitor;
    if (testing::AssertionResult upper = program.shows(top, middle - QPointF(0, kQuarterOfMonitor)); !upper)
        return upper << " above";
    return program.shows(bottom, middle + QPointF(0, kQuarterOfMonitor));
}

/// Whether any process on the machine still mentions @p word in its command line.
bool anyProcessMentions(const QByteArray& word)
{
    const QStringList processes = QDir("/proc").entryList(QDir::Dirs);
    return std::ranges::any_of(processes, [&](const QString& process) {
        QFile commandLine("/proc/" + process + "/cmdline");
        return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(word);
    });
}

/// The first streaming channel goes to the test's server, with its key in the keyring as the operator would leave it.
void configureStream()
{
    QSettings settings("Sorvane", "Sorvane");
    settings.setValue("streaming/ch0/url", RtmpServer::kUrl);
    settings.setValue("streaming/ch0/quality", "H264 480p");
    settings.setValue("streaming/ch0/hwEncoder", false);
    settings.sync();
    ASSERT_TRUE(StreamKeyStore().write("streaming/ch0/streamKey", kStreamKey));
}

TEST(Show, AWholeShowArrivesOnScreenInTheStreamAndInTheRecording)
{
    const SoundCard card;
    const Keyring keyring;
    const RtmpServer server;
    const QString first =
        makeClip("first.mp4", {.video = twoToneVideo("red", "blue"), .audio = "sine=440", .seconds = 60});
    const QString second =
        makeClip("second.mp4", {.video = twoToneVideo("lime", "yellow"), .audio = "sine=880", .seconds = 60});
    const QString logo = QFileInfo("logo.png").absoluteFilePath();
    ASSERT_TRUE(twoToneImage(Qt::white, Qt::white).save(logo));
    configureStream();
    RunningProgram program;

    for (const QString& clip : {first, second})
        ASSERT_TRUE(post("/api/debug/loadMedia", pathBody(clip))["loaded"].toBool());
    EXPECT_TRUE(post("/api/overlay/logo", pathBody(logo))["ok"].toBool());

    // By HTTP.
    post("/api/debug/take");
    EXPECT_TRUE(programShows(program, Qt::green, Qt::yellow));
    const QByteArray tally = command("TALLY");
    const qsizetype secondClip = tally.indexOf('1') - tally.indexOf(' ', 6);
    ASSERT_GT(secondClip, 1) << tally.toStdString();

    // By TCP.
    EXPECT_EQ(command("FUNCTION PreviewInput Input=" + QByteArray::number(secondClip - 1)), "FUNCTION OK");
    EXPECT_EQ(command("FUNCTION Cut"), "FUNCTION OK");
    EXPECT_TRUE(programShows(program, Qt::red, Qt::blue));
    const std::vector<float> played = card.capture(48'000);
    EXPECT_GT(*std::ranges::max_element(played), 0.05f) << "The clip on air is heard";

    EXPECT_TRUE(post("/api/debug/startStream")["started"].toBool());
    EXPECT_TRUE(post("/api/record/start", pathBody("show.mkv"))["started"].toBool());
    ASSERT_TRUE(server.waitForBytes(kStreamKey, 100'000));

    // By mouse, on the take button between the monitors.
    constexpr QPointF kCutButton{0.5, 0.155};
    program.click(kCutButton);
    EXPECT_TRUE(programShows(program, Qt::green, Qt::yellow));
    EXPECT_TRUE(server.waitForBytes(kStreamKey, 200'000));

    EXPECT_TRUE(post("/api/record/stop")["stopped"].toBool());
    EXPECT_TRUE(post("/api/debug/stopStream")["stopped"].toBool());
    EXPECT_TRUE(
        waitFor([] { return !jsonObject(httpRequest(kHttpPort, "GET", "/api/status").body)["streaming"].toBool(); }));

    const MediaInfo stream = probe(server.recording(kStreamKey));
    EXPECT_EQ(stream.videoCodec, "h264");
    EXPECT_EQ(stream.audioCodec, "aac");
    EXPECT_GT(soundPeak(server.recording(kStreamKey)), 0.05) << "The clip's tone is in the stream";
    EXPECT_TRUE(showsTwoTones(decodeFrame(server.recording(kStreamKey), 0), Qt::red, Qt::blue));
    EXPECT_TRUE(showsTwoTones(decodeFrame(server.recording(kStreamKey), stream.frames - 1), Qt::green, Qt::yellow));

    const MediaInfo take = probe("show.mkv");
    EXPECT_EQ(take.format, "matroska,webm");
    ASSERT_GT(take.frames, 0);
    const QImage last = decodeFrame("show.mkv", take.frames - 1);
    EXPECT_TRUE(showsTwoTones(last, Qt::green, Qt::yellow));
    EXPECT_TRUE(isNear(last.pixelColor(last.width() * 87 / 100, last.height() * 13 / 100), Qt::white, 12))
        << "The logo stands in the upper right corner";

    EXPECT_EQ(program.quit(), 0);
    EXPECT_FALSE(program.log().contains(kStreamKey));
    const QByteArray fifoPrefix = "sorvane_audio_" + QByteArray::number(program.processId());
    EXPECT_TRUE(QDir("/tmp").entryList({fifoPrefix + '*'}, QDir::System | QDir::Files).isEmpty());
    EXPECT_FALSE(anyProcessMentions(fifoPrefix));
    EXPECT_FALSE(anyProcessMentions(kStreamKey));
}

} // namespace
} // namespace sorvane::test
