/*
 * Drives the running program through its HTTP, TCP and web page controls and checks the outcome on
 * its monitor, in its status and in the recorded files. Both tests load generated clips first, as
 * the later steps count on known inputs. Recordings are probed only after they have been stopped.
 */
#include "e2e/RunningProgram.h"
#include "support/Clips.h"
#include "support/HeadlessBrowser.h"
#include "support/HttpClient.h"
#include "support/JsonText.h"
#include "support/Matchers.h"
#include "support/MediaProbe.h"
#include "support/Wait.h"

#include <QFileInfo>

namespace sorvane::test {
namespace {

TEST(RemoteControl, ClipsLoadedAndCutFromOutsideAreRecorded)
{
    const QString red = makeClip("red.mp4", {.video = "color=c=red:size=320x180:rate=30", .seconds = 30});
    const QString blue = makeClip("blue.mp4", {.video = "color=c=blue:size=320x180:rate=30", .seconds = 30});
    RunningProgram program;

    // The order matters: red becomes input 1 and blue input 2, and the tally below has one digit
    // for each in that order.
    for (const QString& clip : {red, blue})
        EXPECT_TRUE(httpPost("/api/debug/loadMedia", R"({"path": ")" + clip.toUtf8() + "\"}")["loaded"].toBool());
    // Here 02 means that red is idle and blue is next; the cut turns it into 01, with blue on air.
    EXPECT_EQ(tcpCommand("TALLY"), "TALLY OK 02");
    EXPECT_EQ(tcpCommand("FUNCTION Cut"), "FUNCTION OK");
    // Polled, because the answer to the cut does not prove that the tally has changed already.
    ASSERT_TRUE(waitFor([] { return tcpCommand("TALLY") == "TALLY OK 01"; }));
    EXPECT_TRUE(program.shows(Qt::blue, RunningProgram::kProgramMonitor));

    EXPECT_TRUE(httpPost("/api/record/start", R"({"path": "take.mkv"})")["started"].toBool());
    // The software encoder takes full-HD pictures at 60 a second; on a machine busy with other tests it falls far
    // behind, and the file can take more than a minute to grow this large.
    EXPECT_TRUE(waitFor([] { return QFileInfo("take.mkv").size() > 20'000; }, std::chrono::minutes(3)));
    EXPECT_TRUE(httpPost("/api/record/stop")["stopped"].toBool());
    EXPECT_FALSE(jsonObject(httpRequest(kHttpPort, "GET", "/api/status").body)["recording"].toBool());

    const MediaInfo take = probe("take.mkv");
    EXPECT_EQ(take.format, "matroska,webm");
    EXPECT_GT(take.frames, 0);
    const QImage frame = decodeFrame("take.mkv");
    // Lossy encoding shifts colours slightly, hence a tolerance of 12 instead of an exact match.
    EXPECT_TRUE(isNear(frame.pixelColor(frame.width() / 2, frame.height() / 2), Qt::blue, 12));
    EXPECT_EQ(program.quit(), 0);
}

TEST(RemoteControl, TheWebRemoteShowsTheInputsAndRecords)
{
    const QString clip = makeClip("clip.mp4", {.seconds = 30});
    RunningProgram program;
    EXPECT_TRUE(httpPost("/api/debug/loadMedia", R"({"path": ")" + clip.toUtf8() + "\"}")["loaded"].toBool());

    // One portrait and one landscape viewport use the same program, so each round has to leave it
    // not recording for the next.
    for (const QSize viewport : {QSize(390, 844), QSize(1440, 900)}) {
        HeadlessBrowser browser(viewport);
        ASSERT_TRUE(browser.open(QString("http://127.0.0.1:%1/controller").arg(kHttpPort)));
        EXPECT_TRUE(browser.becomes("document.querySelectorAll('#inputGrid .tile').length === 1"));
        EXPECT_EQ(browser.evaluate("document.querySelector('#inputGrid .name').textContent"), "clip.mp4");
        EXPECT_TRUE(browser.becomes("document.querySelector('#inputGrid img.picture') !== null"));

        browser.evaluate("document.querySelector('[data-panel=output]').click()");
        browser.evaluate("document.getElementById('startRecording').click()");
        EXPECT_TRUE(browser.becomes("document.getElementById('recBadgeText').textContent === 'REC'"));
        // The badge is only the page's view; the status request confirms that the program itself
        // records.
        EXPECT_TRUE(jsonObject(httpRequest(kHttpPort, "GET", "/api/status").body)["recording"].toBool());
        browser.evaluate("document.getElementById('stopRecording').click()");
        EXPECT_TRUE(browser.becomes("document.getElementById('recordStatus').textContent === 'Not recording'"));

        ASSERT_TRUE(browser.open(QString("http://127.0.0.1:%1/call").arg(kHttpPort)));
        EXPECT_TRUE(browser.becomes("document.getElementById('status').textContent !== 'Connecting...'"));
        EXPECT_TRUE(browser.scriptErrors().isEmpty()) << browser.scriptErrors().join('\n').toStdString();
    }
    // Stopping can return while the file is still being completed, so the probe waits for this
    // flag to clear.
    EXPECT_TRUE(waitFor(
        [] { return !jsonObject(httpRequest(kHttpPort, "GET", "/api/status").body)["recordingFinishing"].toBool(); }));
    // The test names no file here: a recording started from the page goes to output.mkv.
    EXPECT_GT(probe("output.mkv").frames, 0);
    EXPECT_EQ(program.quit(), 0);
}

} // namespace
} // namespace sorvane::test
