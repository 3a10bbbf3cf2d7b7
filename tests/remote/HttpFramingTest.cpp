#include "remote/ApiRig.h"
#include "remote/RequestReader.h"

#include <QSignalSpy>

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
    server.setIdleLimit(std::chrono::milliseconds(50));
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

} // namespace
} // namespace sorvane::test
