#include "remote/ApiRig.h"
#include "remote/RequestReader.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <list>

namespace sorvane::test {
namespace {

TEST(RequestReader, ARequestSplitAtAnyByteIsReadOnceComplete)
{
    const QByteArray whole = "post /api/transition?x=1 HTTP/1.1\r\nCONTENT-LENGTH: 13\r\nX-Name:  a b \r\n\r\n"
                             "{\"type\":\"x\"}\n";
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        HttpRequest request;
        ASSERT_EQ(RequestReader::read(whole.left(cut), request), RequestReader::Result::Incomplete) << cut;
    }
    HttpRequest request;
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
    const QByteArray big = QByteArray::number(RequestReader::kMaxRequestBytes);
    const Case cases[] = {
        {"Content-Length: abc\r\n", RequestReader::Result::Complete, ""},
        {"Content-Length: 99999999999999\r\n", RequestReader::Result::Complete, ""}, // Does not fit: 0.
        {"", RequestReader::Result::Complete, ""},
        {"Content-Length: 2\r\n", RequestReader::Result::Complete, "{}"},
        {"Content-Length: -5\r\n", RequestReader::Result::Refused, ""},
        {"Content-Length: " + big + "\r\n", RequestReader::Result::Refused, ""},
    };
    for (const Case& test : cases) {
        HttpRequest request;
        EXPECT_EQ(RequestReader::read("POST /x HTTP/1.1\r\n" + test.headers + "\r\n{}", request), test.result)
            << test.headers.toStdString();
        EXPECT_EQ(request.body, test.body);
    }
    HttpRequest request;
    EXPECT_EQ(RequestReader::read("GARBAGE\r\n\r\n", request), RequestReader::Result::Incomplete);
    EXPECT_EQ(RequestReader::read(QByteArray(RequestReader::kMaxRequestBytes + 1, 'a'), request),
              RequestReader::Result::Refused);
}

using Framing = ApiRig;

TEST_F(Framing, ABodyInALaterSegmentIsAwaitedAndASecondRequestIgnored)
{
    const QByteArray reply =
        exchange(server.serverPort(), {"POST /api/transition HTTP/1.1\r\nContent-Length: 15\r\n\r\n",
                                       R"({"type":"wipe"})", "GET /api/scenes HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(parseReply(reply).body, R"({"durationMs":500,"triggered":true,"type":"wipe"})");
    EXPECT_EQ(reply.count("HTTP/1.1"), 1);

    const QByteArray twice =
        exchange(server.serverPort(), {"GET /api/scenes HTTP/1.1\r\n\r\nGET /api/scenes HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(twice.count("HTTP/1.1 200"), 1);
}

TEST_F(Framing, OversizedNegativeAndIdleRequestsAreClosedAndTheServerGoesOn)
{
    server.setRequestDeadline(std::chrono::milliseconds(50));
    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    const QByteArray huge = QByteArray::number(RequestReader::kMaxRequestBytes * 4);
    for (const QByteArray& request :
         {QByteArray("POST /api/transition HTTP/1.1\r\nContent-Length: -4\r\n\r\n{}"),
          QByteArray("POST /api/transition HTTP/1.1\r\nContent-Length: ") + huge + "\r\n\r\n{}",
          QByteArray("GET /api/status HTTP/1.1\r\n"), QByteArray("GARBAGE\r\n\r\n")})
        EXPECT_EQ(exchange(server.serverPort(), {request}), "");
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
        if (sent == 0)
            sinceFirstByte.start();
        slow.write(request.mid(sent++, 1));
    });
    trickle.start(20);

    EXPECT_EQ(call("GET", "/api/scenes").status, 200);
    ASSERT_TRUE(waitFor([&] { return slow.state() == QAbstractSocket::UnconnectedState; }, std::chrono::seconds(5)));
    EXPECT_LT(sinceFirstByte.elapsed(), 4 * kDeadline.count());
    EXPECT_GT(sent, 3);
    EXPECT_TRUE(waitFor([&] { return server.openConnections() == 0; }));
}

TEST_F(Framing, AConnectionBeyondTheLimitIsRefusedUntilAnotherCloses)
{
    server.setConnectionLimit(2);
    std::list<QTcpSocket> held(2);
    for (QTcpSocket& socket : held) {
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        socket.write("GET /api/sta");
    }
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 2; }));

    const HttpReply refused = call("GET", "/api/scenes");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, R"({"error":"Too many connections"})");
    EXPECT_EQ(server.openConnections(), 2);

    held.front().abort();
    ASSERT_TRUE(waitFor([&] { return server.openConnections() == 1; }));
    EXPECT_EQ(call("GET", "/api/scenes").status, 200);
    held.back().write("tus HTTP/1.1\r\n\r\n");
    QByteArray answered;
    EXPECT_TRUE(waitFor([&] { return (answered += held.back().readAll()).startsWith("HTTP/1.1 200"); }));
}

} // namespace
} // namespace sorvane::test
