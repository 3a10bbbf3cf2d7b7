/*
 * Drives a shown main window through its HTTP and TCP remote servers and checks what follows in
 * the window: pictures, tally, cards and log. Requests travel over real local sockets by way of
 * http() and tcp(), which ask the window for the ports in use; one test also calls the TCP handler
 * directly. State builds up within a test, because a command acts on the inputs and tally left by
 * the ones before it, so the order of the lines matters.
 */
#include "app/WindowFixture.h"
#include "engine/SceneCompositor.h"
#include "remote/HttpServer.h"
#include "remote/TcpApiServer.h"
#include "support/Clips.h"
#include "support/HttpClient.h"
#include "support/JsonText.h"
#include "ui/strip/InputStripPanel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTcpSocket>

namespace sorvane::test {
namespace {

class RemoteControlled : public WindowFixture {
protected:
    HttpReply http(const QByteArray& method, const QByteArray& path, const QByteArray& body = {})
    {
        return httpRequest(window.remote().httpServer()->serverPort(), method, path, body);
    }

    // Opens a new connection for each command. The line is written before the connection is up;
    // QTcpSocket buffers it until then. If no full line comes back in time, the expectation fails
    // and an empty array is returned. Trimming drops the line ending, so callers compare bare
    // text.
    QByteArray tcp(const QByteArray& line)
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, window.remote().tcpServer()->serverPort());
        client.write(line + "\n");
        EXPECT_TRUE(waitFor([&] { return client.canReadLine(); }));
        return client.readLine().trimmed();
    }

    int inputCount() { return int(production().registry().listedSources().size()); }
};

TEST_F(RemoteControlled, TheTcpTallyMarksTheInputsOnAirByTheirNumbers)
{
    EXPECT_EQ(tcp("TALLY"), "TALLY OK"); // No listed input: an empty tally.
    addColor(Qt::red);
    // One digit per listed input, in input order: 2 is on preview, 1 is on program, 0 is neither.
    // The first input added goes to preview.
    EXPECT_EQ(tcp("TALLY"), "TALLY OK 2");
    EXPECT_EQ(tcp("FUNCTION Cut"), "FUNCTION OK");
    ASSERT_TRUE(programShows(Qt::red));
    addColor(Qt::green);
    addColor(Qt::blue);
    // Red was cut to program (1), green is off air (0), and blue, added last to the free preview,
    // has it (2).
    EXPECT_EQ(tcp("TALLY"), "TALLY OK 102");
    EXPECT_EQ(tcp("FUNCTION PreviewInput Input=2"), "FUNCTION OK");
    EXPECT_EQ(tcp("TALLY"), "TALLY OK 120");

    // Inputs count from 1, so 0 names none. The reply is the same as for a function name that does
    // not exist.
    EXPECT_EQ(tcp("FUNCTION PreviewInput Input=0"), "FUNCTION FAIL Unknown function");
    EXPECT_EQ(tcp("FUNCTION Dissolve"), "FUNCTION FAIL Unknown function");
    EXPECT_TRUE(logged("TcpApi: unknown function 'Dissolve'"));
    EXPECT_EQ(tcp("FUNCTION Fade Duration=100"), "FUNCTION OK");
    EXPECT_TRUE(programShows(Qt::green));
    // The fade swapped the two sides: green went to program and red came back to preview.
    EXPECT_TRUE(tallyBecomes({.preview = 1, .program = 2}));
}

TEST_F(RemoteControlled, TcpDurationsStayWithinWhatTheTransitionBarOffers)
{
    addColor(Qt::red);
    addColor(Qt::green);
    // The largest 32-bit integer is accepted and cut down to 3000 ms; the request is not refused.
    EXPECT_EQ(tcp("FUNCTION Wipe Duration=2147483647"), "FUNCTION OK");
    ASSERT_TRUE(compositor().activeTransition());
    EXPECT_EQ(compositor().activeTransition()->durationMs(), 3000);
    compositor().finishTransition();
    // Straight to the handler, so that no tick can end a short transition before it is looked at.
    for (const auto& [duration, expected] : {std::pair{"1", 250}, {"-5", 250}, {"abc", 250}, {"1500", 1500}}) {
        // Too small, negative and non-numeric texts all end up at 250 ms, while 1500 lies inside
        // the range and passes unchanged.
        EXPECT_TRUE(window.remote().handleTcpApiFunction("Wipe", {{"Duration", duration}}));
        ASSERT_TRUE(compositor().activeTransition()) << duration;
        EXPECT_EQ(compositor().activeTransition()->durationMs(), expected) << duration;
        compositor().finishTransition();
    }
}

TEST_F(RemoteControlled, OnlyAFileThatPlaysBecomesAnInput)
{
    QFile broken("broken.mp4");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a video");
    broken.close();
    const QString clip = makeClip("clip.mp4");

    EXPECT_EQ(http("POST", "/api/debug/loadMedia", R"({"path": "missing.mp4"})").body,
              R"({"loaded":false,"path":"missing.mp4"})");
    EXPECT_EQ(http("POST", "/api/debug/loadMedia", R"({"path": "broken.mp4"})").body,
              R"({"loaded":false,"path":"broken.mp4"})");
    // Neither the missing file nor the unplayable one may leave an input behind.
    EXPECT_EQ(inputCount(), 0);

    EXPECT_TRUE(jsonObject(http("POST", "/api/debug/loadMedia", R"({"path": ")" + clip.toUtf8() + "\"}").body)["loaded"]
                    .toBool());
    EXPECT_EQ(inputCount(), 1);
    EXPECT_EQ(production().input(1)->info().name, "clip.mp4");
    EXPECT_EQ(tally(), (Tally{.preview = 1}));

    EXPECT_EQ(http("POST", "/api/debug/take").body, R"({"taken":true})");
    EXPECT_TRUE(tallyBecomes({.program = 1}));

    // A file whose name holds a line break is opened as its whole name, so a peer may not name it at all.
    const QString forged = makeClip("two\n[System] A guest disconnected.mp4");
    // QJsonDocument takes only an array or object at the top, so the name is wrapped in an array
    // and the brackets are cut off again. The compact form has no blanks around them, which leaves
    // just the quoted string with its line break escaped.
    const QByteArray path = QJsonDocument(QJsonArray{forged}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    EXPECT_THAT(http("POST", "/api/debug/loadMedia", R"({"path": )" + path + "}").body.toStdString(),
                testing::HasSubstr("holds the control character U+000A"));
    EXPECT_FALSE(production().input(2));
}

TEST_F(RemoteControlled, AnOverlayAddedOverHttpGetsItsCard)
{
    addColor(Qt::red);
    const QString image = QDir::current().absoluteFilePath("logo.png");
    QImage(32, 32, QImage::Format_ARGB32).save(image);

    // HTTP counts overlay channels from 0, so channel 2 here is channel 3 on the cards.
    const QJsonObject reply =
        jsonObject(http("POST", "/api/overlay/logo", R"({"channel": 2, "path": ")" + image.toUtf8() + "\"}").body);
    ASSERT_TRUE(reply["ok"].toBool());
    ASSERT_EQ(strip().cards().size(), 2);
    EXPECT_TRUE(card(2).isOverlayActive(3)); // Cards count channels from 1.
    EXPECT_FALSE(card(1).isOverlayActive(3));

    const QByteArray first = QByteArray::number(production().input(1)->id());
    // Binding goes by source id, not by input number. The channel holds one source, so red takes
    // it from the logo.
    EXPECT_EQ(http("POST", "/api/overlay/bind", R"({"channel": 2, "sourceId": )" + first + "}").status, 200);
    EXPECT_TRUE(card(1).isOverlayActive(3));
    EXPECT_FALSE(card(2).isOverlayActive(3));
    EXPECT_EQ(http("POST", "/api/overlay/clear", R"({"channel": 2})").status, 200);
    EXPECT_FALSE(card(1).isOverlayActive(3));

    // The cards act on the inputs that they show.
    addColor(Qt::green);
    // Clearing the channel did not remove the logo's input: it still holds number 2, and green
    // becomes number 3.
    EXPECT_EQ(card(3).inputNumber(), 3);
    EXPECT_EQ(production().input(3)->info().name, QColor(Qt::green).name().toStdString());
}

} // namespace
} // namespace sorvane::test
