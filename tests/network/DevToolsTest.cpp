/*
 * Checks the helpers that turn browser debugging data into ports, addresses, event parameters and
 * argument lists, then drives a real headless browser through them. The helper tests need no
 * browser: strings and numbers go in and the returned values are compared. The last test serves a
 * one-colour page from a local web server, starts a source on it and follows progress through
 * frames and log lines, so the wording of those log messages matters here.
 */
#include "NetworkTesting.h"
#include "network/BrowserSource.h"
#include "support/BrowserLauncher.h"
#include "support/Log.h"
#include "support/WebServer.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace sorvane {
namespace {

using namespace test;

TEST(DevToolsProtocol, ReadsThePortFromTheFirstLineOnly)
{
    // Blanks around the number are accepted. Zero counts as no port, and a good number on the
    // second line does not rescue a bad first line.
    EXPECT_EQ(devToolsPort("  9222 \n/devtools/browser/x\n"), 9222);
    EXPECT_EQ(devToolsPort("0\n"), std::nullopt);
    EXPECT_EQ(devToolsPort("port\n9222"), std::nullopt);
    EXPECT_EQ(devToolsPort(""), std::nullopt);
}

TEST(DevToolsProtocol, TakesTheFirstPageTargetEvenWithoutAnAddress)
{
    EXPECT_EQ(pageTargetAddress(R"([{"type":"worker","webSocketDebuggerUrl":"ws://w"},
                                    {"type":"page","webSocketDebuggerUrl":"ws://p"}])"),
              "ws://p");
    // An empty address on the first page comes back as an empty string, not nullopt, which keeps
    // "page without address" apart from "no page list".
    EXPECT_EQ(pageTargetAddress(R"([{"type":"page","webSocketDebuggerUrl":""},
                                    {"type":"page","webSocketDebuggerUrl":"ws://later"}])"),
              "");
    EXPECT_EQ(pageTargetAddress("{}"), std::nullopt);
}

TEST(DevToolsProtocol, PlacesMouseEventsInFramePixels)
{
    const QSize frame(1920, 1080);
    // Positions are fractions of the frame: 0.5 of 1920 gives 960 and 0.25 of 1080 gives 270.
    EXPECT_EQ(mouseEventParams("mousePressed", 0, 1, 0, 0.5, 0.25, 0, 0, frame), (QJsonObject{{"type", "mousePressed"},
                                                                                              {"x", 960},
                                                                                              {"y", 270},
                                                                                              {"modifiers", 0},
                                                                                              {"button", "left"},
                                                                                              {"buttons", 1},
                                                                                              {"clickCount", 1}}));
    // Fractions above 1 are clamped, so 1.7 lands on 1920, the full width, and NaN becomes 0.
    EXPECT_EQ(mouseEventParams("mouseMoved", 2, 0, 0, 1.7, std::nan(""), 0, 0, frame)["x"], 1920);
    EXPECT_EQ(mouseEventParams("mouseMoved", 2, 0, 0, 1.7, std::nan(""), 0, 0, frame)["y"], 0);
    // Buttons 0, 1 and 2 map to the bits 1, 4 and 2, so the mask is not a plain shift by the
    // button number.
    EXPECT_EQ(mouseEventParams("mouseMoved", 2, 0, 0, 0, 0, 0, 0, frame)["buttons"], 2);
    EXPECT_EQ(mouseEventParams("mouseMoved", 1, 0, 0, 0, 0, 3, 4, frame)["buttons"], 4);
    // The deltas 3 and 4 are passed in but left out, because this is not a wheel event.
    EXPECT_FALSE(mouseEventParams("mouseMoved", -1, 0, 0, 0, 0, 3, 4, frame).contains("deltaX"));

    const QJsonObject wheel = mouseEventParams("mouseWheel", -1, 0, 8, 0, 0, 3, -120, frame);
    EXPECT_EQ(wheel["button"], "none");
    EXPECT_EQ(wheel["buttons"], 0);
    EXPECT_EQ(wheel["deltaX"], 3);
    EXPECT_EQ(wheel["deltaY"], -120);
}

TEST(DevToolsProtocol, NamesOnlyTheKeysItKnows)
{
    EXPECT_EQ(keyEventParams("char", Qt::Key_A, "A", 8),
              (QJsonObject{{"type", "char"}, {"modifiers", 8}, {"text", "A"}, {"unmodifiedText", "A"}}));
    // Qt::Key_Enter is the keypad key, hence NumpadEnter. Empty text leaves both text fields out
    // instead of sending them empty.
    EXPECT_EQ(keyEventParams("keyDown", Qt::Key_Enter, "", 0),
              (QJsonObject{{"type", "keyDown"}, {"modifiers", 0}, {"key", "Enter"}, {"code", "NumpadEnter"}}));
    EXPECT_EQ(keyEventParams("keyUp", Qt::Key_Left, "", 2)["code"], "ArrowLeft");
}

TEST(DevToolsProtocol, BrowsersAlwaysTakeTheAddressAsAnAddress)
{
    // The "--" ends the options, so an address that starts with dashes cannot be read as a switch.
    // It has to stay directly before the address, at the very end.
    const QStringList debugging = devToolsBrowserArguments("--evil", {640, 360}, "/tmp/p");
    EXPECT_EQ(debugging.mid(debugging.size() - 2), (QStringList{"--", "--evil"}));
    EXPECT_TRUE(debugging.contains("--window-size=640,360"));
    const QStringList oneShot = BrowserSource::oneShotArguments("--evil", {640, 360}, "/tmp/p", "/tmp/x.png");
    EXPECT_EQ(oneShot.mid(oneShot.size() - 2), (QStringList{"--", "--evil"}));
    EXPECT_TRUE(oneShot.contains("--screenshot=/tmp/x.png"));
}

TEST(DevToolsProtocol, OnlyRootsBrowserRunsWithoutItsSandbox)
{
    // Run as root, the browser refuses to start inside its sandbox; anyone else's keeps the pages in it.
    const bool root = geteuid() == 0;
    EXPECT_EQ(devToolsBrowserArguments("about:blank", {640, 360}, "/tmp/p").contains("--no-sandbox"), root);
    EXPECT_EQ(
        BrowserSource::oneShotArguments("about:blank", {640, 360}, "/tmp/p", "/tmp/x.png").contains("--no-sandbox"),
        root);
}

class RealBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no source starts
        // without a launcher.
        ASSERT_TRUE(installBrowserLauncher());
        web.body = "<html><body style='margin:0;background:#00a000'><input id='field' autofocus></body></html>";
    }

    WebServer web;
};

TEST_F(RealBrowser, ShowsThePageThroughTheDevToolsSessionAndForwardsInput)
{
    BrowserSource source(20, "Web 20", "http://" + web.address() + "/", 640, 360);
    ASSERT_TRUE(source.start());
    EXPECT_TRUE(logged("headless browser = " + QDir::current().absolutePath()));
    ASSERT_TRUE(waitFor([] { return logged("CDP WebSocket connected."); }));
    // No frame may have arrived yet, so null is tested before the pixel. The sampled point lies
    // well below the input field, on plain background.
    ASSERT_TRUE(waitFor([&] {
        const FramePtr frame = source.acquireFrame();
        return frame && isNear(pixelAt(*frame, {320, 300}), QColor(0x00, 0xa0, 0x00), 10);
    }));
    EXPECT_EQ(source.acquireFrame()->width, 640);

    // Input is not forwarded until it is enabled. The absence has to be checked before the enabled
    // press below, which logs the very text searched for.
    source.mousePress(0, 1, 0, 0.5, 0.5);
    EXPECT_FALSE(logged("CDP dispatch mouse"));
    source.setMouseEnabled(true);
    source.setKeyboardEnabled(true);
    source.mousePress(0, 1, 0, 0.5, 0.25);
    EXPECT_TRUE(logged("CDP dispatch mouse type=mousePressed x=320 y=90 btn=0 clicks=1"));

    // What is typed may be a password: only keys without text reach the log.
    source.keyPress(Qt::Key_S, "s", 0);
    // The two log checks tell the keys apart by number: 83 is Qt::Key_S and 16777216 is
    // Qt::Key_Escape.
    source.keyPress(Qt::Key_Escape, "", 0);
    EXPECT_FALSE(logged("qtKey=83"));
    EXPECT_TRUE(logged("CDP dispatch key type=keyDown qtKey=16777216 name='Escape'"));

    source.stop();
    EXPECT_TRUE(logged("CDP Chrome exited unexpectedly"));
    // The 20 in the profile path is the id given to the source. A port file left behind would name
    // the port of a browser that is gone.
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/sorvane_cdp_profile_20/DevToolsActivePort"));
}

} // namespace
} // namespace sorvane
