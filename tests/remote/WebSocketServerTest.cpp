/*
 * Checks what a WebSocketServer sends to its clients and which clients it turns away, over real
 * local connections. Listener stands for a well-behaved client and collects the messages it gets;
 * FloodingPeer stands in where a client names its own host, sends too much or never reads. The
 * fixture starts the server without giving it the audio engine, so the greeting is the one message
 * to expect until something is broadcast. Tests that broadcast wait for that greeting first, since
 * it shows that the server already counts the client among its own.
 */
#include "remote/WebSocketServer.h"
#include "audio/AudioEngine.h"
#include "core/SendBacklog.h"
#include "engine/SourceRegistry.h"
#include "support/Log.h"
#include "support/Wait.h"
#include "support/WebSocketFlood.h"

#include <QWebSocket>

#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

/// A client that keeps what it is sent.
struct Listener {
    explicit Listener(quint16 port, const QString& origin = {}) : socket(origin)
    {
        // Both signals are connected before the socket opens, so the greeting cannot slip past.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) { messages << text; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closeCode = socket.closeCode(); });
        socket.open(QUrl(QString("ws://127.0.0.1:%1").arg(port)));
    }

    QWebSocket socket;
    QStringList messages;
    // Stays at minus one, which is no WebSocket close code, until the connection has ended, so a
    // test can wait for it to change.
    int closeCode = -1;
};

class WebSocketEvents : public testing::Test {
protected:
    WebSocketEvents() { EXPECT_TRUE(server.start(0)); }

    // The order matters: the audio engine is built on the registry, and the server, which may be
    // given the engine, is destroyed before both.
    SourceRegistry registry;
    AudioEngine audio{&registry};
    WebSocketServer server;
};

TEST_F(WebSocketEvents, GreetsEachClientOnceAndSendsNothingMoreWithoutAnAudioEngine)
{
    Listener first(server.serverPort());
    Listener second(server.serverPort());
    ASSERT_TRUE(waitFor([&] { return second.messages.size() == 1 && first.messages.size() == 1; }));
    EXPECT_EQ(first.messages.front(), R"({"event":"connected","version":"1.0"})");
    EXPECT_TRUE(logged("client connected (total=2)"));

    first.socket.sendTextMessage("CUT"); // Ignored.
    // The state is a bare number cast to the type; clients are expected to be told "unknown"
    // instead of getting no message.
    server.broadcastSourceState(7, SourceState(7));
    ASSERT_TRUE(waitFor([&] { return first.messages.size() == 2; }));
    EXPECT_EQ(first.messages.back(), R"({"event":"sourceState","sourceId":7,"state":"unknown"})");
}

TEST_F(WebSocketEvents, APageOfAnotherOriginIsClosedUngreeted)
{
    // Tells the server which port its own page comes from, so that an origin with this port on the
    // local host is accepted. Nothing has to listen there.
    server.setPagePort(9088);
    Listener foreign(server.serverPort(), "http://evil.example");
    Listener own(server.serverPort(), "http://127.0.0.1:9088");
    ASSERT_TRUE(waitFor([&] { return foreign.closeCode != -1 && own.messages.size() == 1; }));
    // The close code can be read because the refusal comes after the WebSocket handshake, yet
    // before any greeting.
    EXPECT_EQ(foreign.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_TRUE(foreign.messages.isEmpty());
    EXPECT_TRUE(logged("WebSocketServer: a page of 'http://evil.example' refused"));
}

TEST_F(WebSocketEvents, AClientForAHostThatIsNotThisMachineIsClosedUngreeted)
{
    FloodingPeer rebound;
    // Both peers connect to the same local port and differ in the host they name, so the name
    // alone decides between them.
    ASSERT_TRUE(rebound.open(server.serverPort(), "evil.example"));
    ASSERT_TRUE(rebound.awaitClose());
    EXPECT_FALSE(rebound.received.contains("connected"));
    EXPECT_TRUE(logged("WebSocketServer: a client for the host 'evil.example' refused"));

    FloodingPeer own;
    ASSERT_TRUE(own.open(server.serverPort(), "localhost"));
    // A WebSocket server does not mask its frames, so the greeting can be found in the raw bytes.
    EXPECT_TRUE(waitFor([&] { return (own.received += own.socket.readAll()).contains(R"("event":"connected")"); }));
}

TEST_F(WebSocketEvents, AClientThatNeverReadsItsPongsIsLetGoAtItsBound)
{
    FloodingPeer peer;
    ASSERT_TRUE(peer.open(server.serverPort()));
    // Without a bound, every ping sent is answered into memory, and the connection stays.
    ASSERT_TRUE(peer.pingWithoutReadingUntilClosed(256 * SendBacklog::kMaxUnsentBytes));
    // The peer was allowed 256 times the bound, but must be cut off within a quarter of that. The
    // room above the bound itself allows for what the kernel's socket buffers take in.
    EXPECT_LT(peer.sent, 64 * SendBacklog::kMaxUnsentBytes);
    EXPECT_TRUE(logged("WebSocketServer: a client that does not read what it is sent was let go"));
}

TEST_F(WebSocketEvents, LevelsGoOutOnlyWhileSomeoneListens)
{
    server.audioEngine = &audio;
    Listener client(server.serverPort());
    // The greeting and at least two level messages, which shows that levels keep coming without
    // any broadcast call from the test.
    ASSERT_TRUE(waitFor([&] { return client.messages.size() >= 3; }));
    // The registry has no sources, so the channel list is empty and both peaks are zero.
    EXPECT_EQ(client.messages[1],
              R"({"channels":[],"event":"audioLevels","masterPeakLeft":0.0,"masterPeakRight":0.0})");
}

TEST_F(WebSocketEvents, TheTallyListsProgramThenTheRestOfPreview)
{
    Listener client(server.serverPort());
    ASSERT_TRUE(waitFor([&] { return client.messages.size() == 1; }));
    // Source 3 is in both lists and must appear once with both flags set. It comes before 5,
    // although the preview names 5 first.
    server.broadcastTally({3}, {5, 3});
    server.broadcastRecordingStatus(true, 1500000);
    ASSERT_TRUE(waitFor([&] { return client.messages.size() == 3; }));
    EXPECT_EQ(client.messages[1], R"({"event":"tally","sources":[{"id":3,"preview":true,"program":true},)"
                                  R"({"id":5,"preview":true,"program":false}]})");
    EXPECT_EQ(client.messages[2], R"({"durationUs":1500000,"event":"recordingStatus","recording":true})");
}

TEST_F(WebSocketEvents, AClientSendingAHugeMessageIsClosedBeforeItIsHeld)
{
    Listener other(server.serverPort());
    FloodingPeer flood;
    ASSERT_TRUE(flood.open(server.serverPort()));
    ASSERT_TRUE(waitFor([&] { return other.messages.size() == 1; }));

    constexpr qint64 kFlood = 64 * 1024 * 1024;
    ASSERT_TRUE(flood.sendUntilClosed(FloodingPeer::Kind::Text, kFlood));
    // Being closed before all 64 MiB are out shows that the server did not wait for the end of the
    // message.
    EXPECT_LT(flood.sent, kFlood);
    EXPECT_LT(flood.growth, 16 * 1024 * 1024);
    // The total of one is the listener, which must stay connected and still get the broadcast
    // below.
    EXPECT_TRUE(waitFor([] { return logged("client disconnected (total=1)"); }));

    server.broadcastStreamStatus("main", true);
    EXPECT_TRUE(waitFor([&] { return other.messages.size() == 2; }));
}

TEST_F(WebSocketEvents, StoppingClosesClientsNormally)
{
    Listener client(server.serverPort());
    ASSERT_TRUE(waitFor([&] { return client.messages.size() == 1; }));
    server.stop();
    // The normal code means that the server said goodbye properly; a connection that was merely
    // dropped would give another.
    EXPECT_TRUE(waitFor([&] { return client.closeCode == QWebSocketProtocol::CloseCodeNormal; }));
    EXPECT_FALSE(server.isListening());
}

} // namespace
} // namespace sorvane::test
