#include "e2e/GuestBrowser.h"
#include "e2e/RunningProgram.h"
#include "output/streaming/StreamKeyStore.h"
#include "sources/SourceId.h"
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

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorvane::test {
namespace {

constexpr char kStreamKey[] = "live-7f3a9c2e51";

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

/// Whether @p picture shows the clip's two tones, above and below, beside the title and the logo.
testing::AssertionResult showsClip(const QImage& picture, const QColor& top, const QColor& bottom)
{
    constexpr int kTolerance = 12;
    if (picture.isNull())
        return testing::AssertionFailure() << "there is no picture";
    const QColor upper = picture.pixelColor(picture.width() * 3 / 10, picture.height() / 4);
    const QColor lower = picture.pixelColor(picture.width() * 3 / 10, picture.height() * 5 / 8);
    if (isNear(upper, top, kTolerance) && isNear(lower, bottom, kTolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << upper.name().toStdString() << " above " << lower.name().toStdString();
}

/// Whether the dark band of the lower third covers the bottom of @p picture, where the clip would be bright.
bool showsLowerThird(const QImage& picture)
{
    const QColor band = picture.pixelColor(picture.width() * 6 / 10, picture.height() * 85 / 100);
    return std::max({band.red(), band.green(), band.blue()}) < 90;
}

/// The number of the listed input with this id, from 1; 0 when there is none.
int inputNumber(SourceId id)
{
    const QJsonObject inputs = jsonObject(httpRequest(kHttpPort, "GET", "/api/inputs").body);
    for (const QJsonValue input : inputs["inputs"].toArray()) {
        if (SourceId(input["id"].toInt()) == id)
            return input["index"].toInt() + 1;
    }
    return 0;
}

SourceId inputNamed(const QString& prefix)
{
    const QJsonObject inputs = jsonObject(httpRequest(kHttpPort, "GET", "/api/inputs").body);
    for (const QJsonValue input : inputs["inputs"].toArray()) {
        if (input["name"].toString().startsWith(prefix))
            return SourceId(input["id"].toInt());
    }
    return kNoSource;
}

// Places in fractions of the main window, which the rig shows at 1366 by 768.
constexpr QPointF kCutButton{0.5, 0.155};
constexpr QPointF kFirstCardSettings{0.1226, 0.911};
// The key page's first preset, in its dialog.
constexpr QPointF kGreenKeyPreset{0.367, 0.349};

TEST(Show, AWholeShowArrivesOnScreenInTheStreamAndInTheRecording)
{
    const SoundCard card;
    const Keyring keyring;
    const RtmpServer server;
    const QString keyed =
        makeClip("keyed.mp4", {.video = twoToneVideo("lime", "magenta"), .audio = "sine=440", .seconds = 60});
    const QString other =
        makeClip("other.mp4", {.video = twoToneVideo("yellow", "blue"), .audio = "sine=880", .seconds = 60});
    const QString logo = QFileInfo("logo.png").absoluteFilePath();
    ASSERT_TRUE(twoToneImage(Qt::white, Qt::white).save(logo));
    configureStream();
    RunningProgram program;

    for (const QString& clip : {keyed, other})
        ASSERT_TRUE(httpPost("/api/debug/loadMedia", pathBody(clip))["loaded"].toBool());
    EXPECT_TRUE(httpPost("/api/overlay/logo", pathBody(logo))["ok"].toBool());

    // A take by HTTP.
    httpPost("/api/debug/take");
    EXPECT_TRUE(programShows(program, Qt::yellow, Qt::blue));

    // The first clip's settings key out its green once a preset of the key is pressed.
    program.click(kFirstCardSettings);
    program.press({"Down", "Down", "Down"}, "keyed.mp4");
    program.click(kGreenKeyPreset, "keyed.mp4");
    program.press({"Escape"}, "keyed.mp4");

    // A take by TCP.
    EXPECT_EQ(tcpCommand("FUNCTION PreviewInput Input=1"), "FUNCTION OK");
    EXPECT_EQ(tcpCommand("FUNCTION Cut"), "FUNCTION OK");
    EXPECT_TRUE(programShows(program, Qt::black, Qt::magenta));
    const std::vector<float> played = card.capture(48'000);
    EXPECT_GT(*std::ranges::max_element(played), 0.05f) << "The clip on air is heard";

    constexpr int kTitleRow = 10;
    program.press({"ctrl+shift+n"});
    program.press(QStringList(kTitleRow, "Down") << "Return", "Sélection d'entrée");
    SourceId title = kNoSource;
    ASSERT_TRUE(waitFor([&] { return (title = inputNamed("Lower Third")) != kNoSource; }));
    EXPECT_TRUE(httpPost("/api/overlay/bind", R"({"channel": 1, "sourceId": )" + QByteArray::number(title) + "}")["ok"]
                    .toBool());
    EXPECT_TRUE(httpPost("/api/overlay/show", R"({"channel": 1, "visible": true})")["ok"].toBool());

    EXPECT_TRUE(httpPost("/api/debug/startStream")["started"].toBool());
    EXPECT_TRUE(httpPost("/api/record/start", pathBody("show.mkv"))["started"].toBool());
    ASSERT_TRUE(server.waitForBytes(kStreamKey, 100'000));

    // A guest calls in from a browser, whose camera shows red above blue, and is taken to air by TCP.
    GuestBrowser guest(makeCameraClip());
    ASSERT_TRUE(guest.connected());
    ASSERT_TRUE(program.logs("Call source id=10000 registered"));
    int guestInput = 0;
    ASSERT_TRUE(waitFor([&] { return (guestInput = inputNumber(10000)) > 0; }));
    EXPECT_EQ(tcpCommand("FUNCTION PreviewInput Input=" + QByteArray::number(guestInput)), "FUNCTION OK");
    EXPECT_EQ(tcpCommand("FUNCTION Cut"), "FUNCTION OK");
    EXPECT_TRUE(programShows(program, Qt::red, Qt::blue));

    // A take by mouse, of the other clip: the new title went to preview.
    EXPECT_EQ(tcpCommand("FUNCTION PreviewInput Input=2"), "FUNCTION OK");
    program.click(kCutButton);
    EXPECT_TRUE(programShows(program, Qt::yellow, Qt::blue));
    // The stream runs behind the screen by its encoder's queue; what it brings after the take shows the other clip.
    const qint64 streamedAtTheTake = QFileInfo(server.recording(kStreamKey)).size();
    EXPECT_TRUE(server.waitForBytes(kStreamKey, streamedAtTheTake + 200'000));

    EXPECT_TRUE(httpPost("/api/record/stop")["stopped"].toBool());
    EXPECT_TRUE(httpPost("/api/debug/stopStream")["stopped"].toBool());
    EXPECT_TRUE(waitFor([] {
        const QJsonObject status = jsonObject(httpRequest(kHttpPort, "GET", "/api/status").body);
        return !status["streaming"].toBool() && !status["recordingFinishing"].toBool();
    }));

    const QString streamed = server.recording(kStreamKey);
    const MediaInfo stream = probe(streamed);
    EXPECT_EQ(stream.videoCodec, "h264");
    EXPECT_EQ(stream.audioCodec, "aac");
    EXPECT_GT(soundPeak(streamed), 0.05) << "The clip's tone is in the stream";
    EXPECT_TRUE(showsClip(decodeFrame(streamed, 0), Qt::black, Qt::magenta));
    const QImage lastStreamed = decodeFrame(streamed, stream.frames - 1);
    EXPECT_TRUE(showsClip(lastStreamed, Qt::yellow, Qt::blue));
    EXPECT_TRUE(showsLowerThird(lastStreamed));

    const MediaInfo take = probe("show.mkv");
    EXPECT_EQ(take.format, "matroska,webm");
    ASSERT_GT(take.frames, 0);
    const QImage last = decodeFrame("show.mkv", take.frames - 1);
    EXPECT_TRUE(showsClip(last, Qt::yellow, Qt::blue));
    EXPECT_TRUE(showsLowerThird(last));
    EXPECT_TRUE(isNear(last.pixelColor(last.width() * 87 / 100, last.height() * 13 / 100), Qt::white, 12))
        << "The logo stands in the upper right corner";

    guest.close();
    EXPECT_TRUE(program.logs("Call source id=10000 removed"));
    EXPECT_EQ(program.quit(), 0);
    EXPECT_FALSE(program.log().contains(kStreamKey));
    const QString fifo = program.log().section("audio_fifo=", 1, 1).section('\n', 0, 0);
    ASSERT_FALSE(fifo.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fifo) || QFileInfo::exists(QFileInfo(fifo).path()));
    EXPECT_FALSE(anyProcessMentions(fifo.toUtf8()));
    EXPECT_FALSE(anyProcessMentions(kStreamKey));
}

} // namespace
} // namespace sorvane::test
