/*
 * Checks how the bytes of a connection become one request, and how many connections are let in.
 * RequestReader is tested alone on byte buffers and ConnectionSlots alone as a table of peers; the
 * Framing tests then hold the server to the same rules over real sockets, where deadlines and
 * closing count too. Those tests lower a deadline or limit first, often take up slots with
 * half-sent requests, and wait on openConnections() before going on, since the server sees a
 * connection only when the event loop runs.
 */
#include "core/ConnectionSlots.h"
#include "remote/ApiRig.h"
#include "remote/RequestReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <list>

namespace sorvane::test {
namespace {

TEST(RequestReader, ARequestSplitAtAnyByteIsReadOnceComplete)
{
    // The sample holds what the reader has to normalise: a lower-case method, a query, an
    // upper-case header name and blanks around a value. Its length of 13 is the 12 bytes of JSON
    // plus the newline, so the newline belongs to the body.
    const QByteArray whole = "post /api/transition?x=1 HTTP/1.1\r\nCONTENT-LENGTH: 13\r\nX-Name:  a b \r\n\r\n"
                             "{\"type\":\"x\"}\n";
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        HttpRequest request;
        ASSERT_EQ(RequestReader::read(whole.left(cut), request), RequestReader::Result::Incomplete) << cut;
    }
    HttpRequest request;
    // The bytes of a second request behind the body must neither spoil the result nor end up in
    // the body.
    ASSERT_EQ(RequestReader::read(whole + "GET / HTTP/1.1\r\n\r\n", request), RequestReader::Result::Complete);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/transition");
    EXPECT_EQ(request.headers["x-name"], "a b");
    EXPECT_EQ(request.body, "{\"type\":\"x\"}\n");
}

TEST(RequestReader, OddLengthsAreReadSafely)
{
    struct Case {
        QByteArray headers;
        RequestReader::Result result;
        QByteArray body;
    };
    // A body as long as the limit for a whole request does not fit beside its head. It is refused
    // by its declared length, with only two bytes of it present.
    const QByteArray big = QByteArray::number(RequestReader::kMaxRequestBytes);
    // Equal lengths given twice count as one, here 2 and 2 after trimming, while 2 and 0 disagree
    // and are malformed. A transfer encoding makes the request unframed even with a valid length
    // beside it. A length too large for an integer is still made of digits, so it is refused for
    // its size and not called malformed.
    const Case cases[] = {
        {"", RequestReader::Result::Complete, ""},
        {"Content-Length: 2\r\n", RequestReader::Result::Complete, "{}"},
        {"Content-Length: 2\r\ncontent-length:  2 \r\n", RequestReader::Result::Complete, "{}"},
        {"Content-Length: abc\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: \r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: -5\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: +2\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: 2abc\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: 0x2\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: 2, 2\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: 2\r\nContent-Length: 0\r\n", RequestReader::Result::Malformed, ""},
        {"Content-Length: 0\r\nContent-Length: abc\r\n", RequestReader::Result::Malformed, ""},
        {"Transfer-Encoding: chunked\r\n", RequestReader::Result::Unframed, ""},
        {"Content-Length: 2\r\ntransfer-encoding: gzip, chunked\r\n", RequestReader::Result::Unframed, ""},
        {"Content-Length: 99999999999999999999999\r\n", RequestReader::Result::Refused, ""},
        {"Content-Length: " + big + "\r\n", RequestReader::Result::Refused, ""},
    };
    for (const Case& test : cases) {
        HttpRequest request;
        // The input always ends in {}, so an empty body shows that those two bytes were not taken
        // without a usable length.
        EXPECT_EQ(RequestReader::read("POST /x HTTP/1.1\r\n" + test.headers + "\r\n{}", request), test.result)
            << test.headers.toStdString();
        EXPECT_EQ(request.body, test.body);
    }
    HttpRequest request;
    // A head without a proper request line is reported as incomplete, not malformed. On a
    // connection it therefore gets no reply and is closed by the deadline.
    EXPECT_EQ(RequestReader::read("GARBAGE\r\n\r\n", request), RequestReader::Result::Incomplete);
    EXPECT_EQ(RequestReader::read(QByteArray(RequestReader::kMaxRequestBytes + 1, 'a'), request),
              RequestReader::Result::Refused);
}

class Framing : public ApiRig {
protected:
    /// The answer to @p request, sent from @p from, once the server has closed the connection.
    HttpReply requestFrom(const QHostAddress& from, const QByteArray& request)
    {
        QTcpSocket socket;
        // Binding before connecting fixes the address that the server sees as the peer, so one
        // machine can play several.
        EXPECT_TRUE(socket.bind(from));
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        socket.write(request);
        QByteArray answer;
        EXPECT_TRUE(waitFor([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        return parseReply(answer + socket.readAll());
    }
};

TEST_F(Framing, ABodyInALaterSegmentIsAwaitedAndASecondRequestIgnored)
{
    // The head announces 15 bytes, the length of {"type":"wipe"}, and the body follows as a
    // separate piece. The third piece arrives behind a request that is already complete; the
    // single status line shows that it got no answer.
    const QByteArray reply =
        exchange(server.serverPort(), {"POST /api/transition HTTP/1.1\r\nContent-Length: 15\r\n\r\n",
                                       R"({"type":"wipe"})", "GET /api/scenes HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(parseReply(reply).body, R"({"durationMs":500,"triggered":true,"type":"wipe"})");
    EXPECT_EQ(reply.count("HTTP/1.1"), 1);

    const QByteArray twice =
        exchange(server.serverPort(), {"GET /api/scenes HTTP/1.1\r\n\r\nGET /api/scenes HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(twice.count("HTTP/1.1 200"), 1);
}

TEST_F(Framing, ALengthThatIsNoNumberOrTwoThatDisagreeAnswer400AndRunNothing)
{
    int takes = 0;
    server.setDebugCallbacks({}, [&] { ++takes; }, {}, {});
    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    for (const QByteArray lengths :
         {"Content-Length: abc\r\n", "Content-Length: -1\r\n", "Content-Length: 0\r\nContent-Length: 2\r\n"}) {
        const HttpReply reply =
            parseReply(exchange(server.serverPort(), {"POST /api/debug/take HTTP/1.1\r\n" + lengths + "\r\n{}"}));
        EXPECT_EQ(reply.status, 400) << lengths.toStdString();
        EXPECT_EQ(reply.body, R"({"error":"Bad Content-Length"})");
    }
    EXPECT_EQ(takes, 0);
    EXPECT_TRUE(handled.isEmpty());
    // The same route runs once its length is valid, so the zero above is due to the framing and
    // not to a hook that was never reached.
    EXPECT_EQ(call("POST", "/api/debug/take", "{}").status, 200);
    EXPECT_EQ(takes, 1);
}

TEST_F(Framing, AChunkedBodyAnswers411AndRunsNothing)
{
    const QByteArray chunked = "POST /api/record/start HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                               "1a\r\n{\"path\":\"asked-chunked.mkv\"}\r\n0\r\n\r\n";
    // What the reader calls unframed becomes 411, where malformed becomes 400. The route must not
    // start a recording with its path lost.
    const HttpReply reply = parseReply(exchange(server.serverPort(), {chunked}));
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 411 Length Required");
    EXPECT_FALSE(recording.isRecording());
    EXPECT_FALSE(QFile::exists("output.mkv"));
}

TEST_F(Framing, OversizedAndIdleRequestsAreClosedAndTheServerGoesOn)
{
    server.setRequestDeadline(std::chrono::milliseconds(50));
    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    const QByteArray huge = QByteArray::number(RequestReader::kMaxRequestBytes * 4);
    // None of these gets a status line. The first is refused by its declared length, four times
    // the limit; the other two never become complete requests and are closed when the 50 ms are
    // over.
    for (const QByteArray& request :
         {QByteArray("POST /api/transition HTTP/1.1\r\nContent-Length: ") + huge + "\r\n\r\n{}",
          QByteArray("GET /api/status HTTP/1.1\r\n"), QByteArray("GARBAGE\r\n\r\n")})
        EXPECT_EQ(exchange(server.serverPort(), {request}), "");
    // No blank line ends this head, so its size alone has to close the connection.
    EXPECT_EQ(exchange(server.serverPort(), {QByteArray(RequestReader::kMaxRequestBytes + 10, 'x')}), "");
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(call("GET", "/api/scenes").status, 200);
}

TEST_F(Framing, ATricklingRequestIsDroppedItsDeadlineAfterItsFirstByteWhileOthersAreAnswered)
{
    constexpr std::chrono::milliseconds kDeadline(400);
    server.setRequestDeadline(kDeadline);
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitFor([&] { return slow.state() == QAbstractSocket::ConnectedState; }));

    // One byte every 20 ms, far more often than the deadline, of a request that would take a minute to finish.
    const QByteArray request = "GET /api/status HTTP/1.1\r\nX-Slow: " + QByteArray(3000, 'a') + "\r\n\r\n";
    qsizetype sent = 0;
    QElapsedTimer sinceFirstByte;
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        // The clock starts with the first byte, as the deadline does, and not with the connection.
        if (sent == 0)
            sinceFirstByte.start();
        slow.write(request.mid(sent++, 1));
    });
    trickle.start(20);

    EXPECT_EQ(call("GET", "/api/scenes").status, 200);
    ASSERT_TRUE(waitFor([&] { return slow.state() == QAbstractSocket::UnconnectedState; }, std::chrono::seconds(5)));
    // The bound is 1600 ms, which leaves room for a slow machine yet is far below the minute that
    // the whole request needs. A deadline restarted by each byte would not expire while the bytes
    // kept coming at 20 ms.
    EXPECT_LT(sinceFirstByte.elapsed(), 4 * kDeadline.count());
    EXPECT_GT(sent, 3);
    EXPECT_TRUE(waitFor([&] { return server.openConnections() == 0; }));
}

TEST_F(Framing, AConnectionBeyondTheLimitIsRefusedUntilAnotherCloses)
{
    server.setConnectionLimits({.total = 2});
    std::list<QTcpSocket> held(2);
    for (QTcpSocket& socket : held) {
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        // A path cut short holds a slot without being a request; the second socket sends the rest
        // of it below.
        socket.write("GET /api/sta");
    }
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 2; }));

    const HttpReply refused = call("GET", "/api/scenes");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, R"({"error":"Too many connections"})");
    // The refused connection was told why but took up no slot.
    EXPECT_EQ(server.openConnections(), 2);

    held.front().abort();
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 1; }));
    EXPECT_EQ(call("GET", "/api/scenes").status, 200);
    // This completes /api/status, so the bytes sent earlier must have been kept while other
    // connections were refused, closed and answered.
    held.back().write("tus HTTP/1.1\r\n\r\n");
    QByteArray answered;
    EXPECT_TRUE(waitFor([&] { return (answered += held.back().readAll()).startsWith("HTTP/1.1 200"); }));
}

TEST(ConnectionSlots, EachPeerHasAShareAndPeersElsewhereLeaveTheReserveToThisMachine)
{
    // Six slots less the two reserved leave four for peers elsewhere, at most two for each peer.
    ConnectionSlots share({.total = 6, .perPeer = 2, .loopbackReserve = 2});
    using Verdict = ConnectionSlots::Verdict;
    const QHostAddress first("192.0.2.1");
    // A socket that listens on IPv6 and IPv4 reports an IPv4 client in this mapped form, so both
    // forms must count as one peer.
    const QHostAddress mappedFirst("::ffff:192.0.2.1");
    EXPECT_EQ(share.take(first), Verdict::Admitted);
    EXPECT_EQ(share.take(mappedFirst), Verdict::Admitted);
    EXPECT_EQ(share.take(first), Verdict::PeerFull);

    // An IPv6 host may change the low half of its address at will: it is one peer.
    EXPECT_EQ(share.take(QHostAddress("2001:db8:1:2::a")), Verdict::Admitted);
    EXPECT_EQ(share.take(QHostAddress("2001:db8:1:2:ffff::b")), Verdict::Admitted);
    EXPECT_EQ(share.take(QHostAddress("2001:db8:1:2::c")), Verdict::PeerFull);
    EXPECT_EQ(share.take(QHostAddress("192.0.2.7")), Verdict::Full); // Four of six: the rest is this machine's.

    EXPECT_EQ(share.take(QHostAddress::LocalHost), Verdict::Admitted);
    EXPECT_EQ(share.take(QHostAddress("::ffff:127.0.0.1")), Verdict::Admitted);
    EXPECT_EQ(share.open(), 6);
    EXPECT_EQ(share.take(QHostAddress::LocalHostIPv6), Verdict::Full);

    share.release(mappedFirst);
    share.release(QHostAddress("2001:db8:1:2::99"));
    EXPECT_EQ(share.take(QHostAddress("192.0.2.7")), Verdict::Admitted);
    EXPECT_EQ(share.take(first), Verdict::Admitted);
    // Both limits are reached here, and the verdict names the peer's own share before the full
    // table.
    EXPECT_EQ(share.take(first), Verdict::PeerFull);
    EXPECT_EQ(share.open(), 6);
}

TEST(ConnectionSlots, SeatsBoundEachAddressButThisMachineOnlyByTheTotal)
{
    ConnectionSlots seats({.total = 4, .perPeer = 2, .loopbackReserve = 0, .loopbackHasShare = false});
    using Verdict = ConnectionSlots::Verdict;
    EXPECT_EQ(seats.take(QHostAddress("192.0.2.1")), Verdict::Admitted);
    EXPECT_EQ(seats.take(QHostAddress("192.0.2.1")), Verdict::Admitted);
    EXPECT_EQ(seats.take(QHostAddress("192.0.2.1")), Verdict::PeerFull);
    EXPECT_EQ(seats.take(QHostAddress::LocalHost), Verdict::Admitted);
    EXPECT_EQ(seats.take(QHostAddress::LocalHost), Verdict::Admitted);
    EXPECT_EQ(seats.take(QHostAddress("192.0.2.2")), Verdict::Full);
    // With no reserve, a slot that this machine gives back may go to a peer elsewhere.
    seats.release(QHostAddress::LocalHost);
    EXPECT_EQ(seats.take(QHostAddress("192.0.2.2")), Verdict::Admitted);
}

TEST(ConnectionSlots, AFullTableLetsGoTheLongestWaitingOfThePeerThatHoldsTheMost)
{
    // One slot is reserved, so peers elsewhere have five. Below, one takes three and two takes
    // two, which leaves none for a fourth although the table still has the slot that local then
    // fills.
    ConnectionSlots share({.total = 6, .perPeer = 3, .loopbackReserve = 1});
    using Waiting = ConnectionSlots::Waiting;
    const QHostAddress one("192.0.2.1");
    const QHostAddress two("192.0.2.2");
    const QHostAddress fourth("192.0.2.4");
    const QHostAddress local = QHostAddress::LocalHost;
    for (const QHostAddress& peer : {one, one, one, two, two, local})
        ASSERT_EQ(share.take(peer), ConnectionSlots::Verdict::Admitted);
    ASSERT_EQ(share.take(fourth), ConnectionSlots::Verdict::Full);

    const Waiting waiting[] = {{two, 1}, {one, 5}, {local, 0}, {one, 3}, {one, 4}};
    // The answer is the entry {one, 3}: that peer holds the most, three slots, and 3 is the lowest
    // of its numbers 5, 3 and 4, which makes it the longest waiting. The entry of this machine has
    // a lower number still and is passed over.
    EXPECT_EQ(share.makeRoomFor(fourth, waiting), 3u);
    EXPECT_EQ(share.makeRoomFor(local, waiting), 3u);
    // Those of this machine are never let go for a peer elsewhere, nor those of a peer that would then hold fewer.
    const Waiting onlyLocal[] = {{local, 0}};
    EXPECT_EQ(share.makeRoomFor(fourth, onlyLocal), std::nullopt);
    // Taking a slot from one for two would leave them at two and three, which only swaps their
    // places. For the fourth address, the same step leaves two against one.
    EXPECT_EQ(share.makeRoomFor(two, waiting), std::nullopt);
    EXPECT_EQ(share.makeRoomFor(one, waiting), std::nullopt);
    EXPECT_EQ(share.makeRoomFor(fourth, {}), std::nullopt);

    // The call above only names whom to let go; the slot is free for the newcomer after release().
    share.release(one);
    EXPECT_EQ(share.take(fourth), ConnectionSlots::Verdict::Admitted);
}

TEST_F(Framing, AFourthAddressGetsInWhileThreeHoldTheWholeTable)
{
    server.setConnectionLimits({.total = 6, .perPeer = 2, .loopbackReserve = 0});
    std::list<QTcpSocket> held(6);
    int number = 0;
    for (QTcpSocket& socket : held) {
        ASSERT_TRUE(socket.bind(QHostAddress(QString("127.0.0.%1").arg(2 + number++ / 2))));
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        socket.write("GET /api/sta");
    }
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 6; }));

    EXPECT_EQ(requestFrom(QHostAddress("127.0.0.5"), "GET /api/scenes HTTP/1.1\r\n\r\n").status, 200);

    // The one let go for it is the one that has waited longest, all three holding as many.
    EXPECT_TRUE(waitFor([&] { return held.front().state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(std::ranges::count(held, QAbstractSocket::UnconnectedState, &QTcpSocket::state), 1);
    // The newcomer used the sixth slot and has given it back after its reply.
    EXPECT_EQ(server.openConnections(), 5);
}

TEST_F(Framing, APeerThatHoldsItsShareIsRefusedWhileOthersAreAnswered)
{
    server.setConnectionLimits({.perPeer = 3});
    std::list<QTcpSocket> held(3);
    // These sockets send nothing: being connected is enough to use up the share.
    for (QTcpSocket& socket : held) {
        ASSERT_TRUE(socket.bind(QHostAddress("127.0.0.2")));
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 3; }));

    EXPECT_EQ(requestFrom(QHostAddress("127.0.0.2"), "GET /api/scenes HTTP/1.1\r\n\r\n").body,
              R"({"error":"Too many connections from this address"})");

    EXPECT_EQ(call("GET", "/api/scenes").status, 200); // From 127.0.0.1.
    held.front().abort();
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 2; }));
    QTcpSocket again;
    ASSERT_TRUE(again.bind(QHostAddress("127.0.0.2")));
    again.connectToHost(QHostAddress::LocalHost, server.serverPort());
    again.write("GET /api/scenes HTTP/1.1\r\n\r\n");
    QByteArray answered;
    EXPECT_TRUE(waitFor([&] { return (answered += again.readAll()).startsWith("HTTP/1.1 200"); }));
}

TEST_F(Framing, AClientThatNeverReadsItsReplyLosesItsSlotAtTheWriteDeadline)
{
    server.setWriteDeadline(std::chrono::milliseconds(200));
    // Far more than the kernel holds for a peer that does not read.
    server.addRoute("GET", "/big", [](const HttpRequest&) {
        HttpResponse response;
        response.body = QByteArray(64 * 1024 * 1024, 'x');
        return response;
    });
    QTcpSocket client;
    // With a buffer of one byte, Qt stops draining the kernel's buffer, so the client stays unread
    // even though waitFor() runs its event loop.
    client.setReadBufferSize(1);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    client.write("GET /big HTTP/1.1\r\n\r\n");
    // The event loop has not run since the connection was asked for, so the spy is in place before
    // the server can see the request.
    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    ASSERT_TRUE(waitFor([&] { return handled.size() == 1; }));
    EXPECT_TRUE(waitFor([&] { return server.openConnections() == 0; }));
}

} // namespace
} // namespace sorvane::test
