/*
 * Checks that the /api/debug routes call the hooks given to setDebugCallbacks() and turn their
 * outcome into JSON. The first test gives all four hooks; the other two give only the third, the
 * one behind startStream, and run the event loop inside it, so that the server has to cope with
 * events while a request is still in hand.
 */
#include "remote/ApiRig.h"
#include "sources/media/MediaClip.h"
#include "support/Clips.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>

namespace sorvane::test {
namespace {

using testing::HasSubstr;
using Api = ApiRig;

TEST_F(Api, TheDebugRoutesReachTheirHooks)
{
    QStringList loaded;
    int takes = 0;
    server.setDebugCallbacks(
        [&](const QString& path, std::unique_ptr<MediaClip> clip) {
            loaded << path;
            return clip ? add("Media")->id() : kNoSource;
        },
        [&] { ++takes; }, [] { return false; }, [] {});
    makeClip("clip.mp4");
    // An empty file exists but holds no media, which is a different failure from gone.mp4, a file
    // that is not there at all.
    QFile("broken.mp4").open(QIODevice::WriteOnly);

    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").body,
              R"({"loaded":true,"path":"clip.mp4"})");
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "gone.mp4"})").body,
              R"({"loaded":false,"path":"gone.mp4"})");
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "broken.mp4"})").body,
              R"({"loaded":false,"path":"broken.mp4"})");
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": ""})").status, 400);
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": 5})").status, 400);
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"file": "x"})").body, R"({"error":"Missing 'path'"})");
    // The hook saw a single path: the missing file, the empty file and the three bad bodies were
    // answered without calling it.
    EXPECT_EQ(loaded, QStringList({"clip.mp4"}));

    EXPECT_EQ(call("POST", "/api/debug/take").body, R"({"taken":true})");
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(call("POST", "/api/debug/startStream").body, R"({"started":false})");
    EXPECT_EQ(call("POST", "/api/debug/stopStream").body, R"({"stopped":true})");
}

TEST_F(Api, ARouteThatWaitsOnTheOperatorStillAnswers)
{
    // The hook below takes over 200 ms, ten times this deadline, so the deadline must bound the
    // arrival of a request and not the time spent on answering it.
    server.setRequestDeadline(std::chrono::milliseconds(20));
    server.setDebugCallbacks({}, {},
                             [] {
                                 QElapsedTimer dialog;
                                 dialog.start();
                                 EXPECT_TRUE(waitFor([&] { return dialog.elapsed() > 200; }));
                                 return true;
                             },
                             {});
    EXPECT_EQ(call("POST", "/api/debug/startStream").body, R"({"started":true})");
}

TEST_F(Api, AClientThatLeavesDuringADialogGetsNoReplyAndHarmsNothing)
{
    QTcpSocket client;
    bool dialogRan = false;
    server.setDebugCallbacks({}, {},
                             [&] {
                                 // As a modal dialog would, run the event loop while the client goes away.
                                 client.abort();
                                 // By the time the hook returns, the server's socket for this
                                 // client is gone, and the reply has nowhere to go.
                                 EXPECT_TRUE(waitFor([&] { return server.findChildren<QTcpSocket*>().isEmpty(); }));
                                 dialogRan = true;
                                 return true;
                             },
                             {});
    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    client.write("POST /api/debug/startStream HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitFor([&] { return dialogRan; }));
    EXPECT_EQ(call("GET", "/api/scenes").status, 200);
    // Two requests ran but one is reported, the GET: an abandoned request emits no signal.
    EXPECT_EQ(handled.size(), 1);
}

} // namespace
} // namespace sorvane::test
