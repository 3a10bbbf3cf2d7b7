/*
 * Sends requests over a real connection and compares the replies with what a client is promised. A
 * table covers the routes one request at a time, and the tests after it cover what holds across
 * routes: header lines, OPTIONS, the checks on Origin and Host, UTF-8 in a path and the served
 * pages. The Origin and Host tests use the visibility of overlay channel 0 as a witness: the
 * request would hide it, so it tells whether a refused request ran after all.
 */
#include "remote/ApiRig.h"
#include "support/Log.h"

#include <QSignalSpy>

namespace sorvane::test {
namespace {

using testing::HasSubstr;

struct RouteCase {
    // The method is matched without regard to case, so "get" is answered as GET. A known path with
    // the wrong method is a plain 404, as with POST on /api/status.
    const char* method;
    // The query is cut off before the route is looked up, so ?verbose=1 changes nothing. Unlike
    // the method, the path is compared exactly: /API/STATUS is not found.
    const char* path;
    const char* body;
    // 200 means that the request was understood, not that it worked: a recording into a folder
    // that does not exist answers 200 with "started":false. 400 stands for a body that cannot be
    // used, 404 for a route, source, picture or stream output that is not found, and 503 for a
    // debug hook that is not installed. A client has to look at the reply as well as the status.
    int status;
    // Either the whole reply, when it starts with a brace or bracket, or a piece of text that the
    // reply must contain.
    const char* reply;
};

// googletest prints a parameter with this operator when a case fails, so the failure shows the
// request. It has to stay in the namespace of RouteCase to be found.
std::ostream& operator<<(std::ostream& out, const RouteCase& route)
{
    return out << route.method << ' ' << route.path << ' ' << route.body;
}

// Replies are compared as text: the keys come in ascending order and floats as their exact doubles.
constexpr RouteCase kRoutes[] = {
    {"GET", "/api/status", "", 200,
     R"({"activeStreams":[],"recording":false,"recordingDroppedFrames":0,"recordingFailure":"","recordingFinishing":false,"recordingFrames":0,"sourceCount":0,"streaming":false,"virtualCamera":false})"},
    {"get", "/api/status?verbose=1", "", 200,
     R"({"activeStreams":[],"recording":false,"recordingDroppedFrames":0,"recordingFailure":"","recordingFinishing":false,"recordingFrames":0,"sourceCount":0,"streaming":false,"virtualCamera":false})"},
    {"GET", "/API/STATUS", "", 404, R"({"error":"Not Found: /API/STATUS"})"},
    {"POST", "/api/status", "", 404, R"({"error":"Not Found: /api/status"})"},
    {"POST", "/controller", "", 404, R"({"error":"Not Found: /controller"})"},
    {"GET", "/api/scenes", "", 200,
     R"([{"id":1,"isProgram":true,"name":"Program"},{"id":2,"isProgram":false,"name":"Preview"}])"},
    {"GET", "/api/tally", "", 200, R"({"inputs":[],"previewIndex":0,"programIndex":1})"},
    {"GET", "/api/inputs", "", 200, R"({"inputs":[]})"},

    {"POST", "/api/scene/switch", R"({"sceneId": 2.7})", 400, R"({"error":"a whole number is expected, not 2.7"})"},
    {"POST", "/api/scene/switch", R"({"sceneId": 2.0})", 200, R"({"sceneId":2,"switched":true})"},
    {"POST", "/api/scene/switch", R"({"sceneId": true})", 400, "type must be number, but is boolean"},
    {"POST", "/api/scene/switch", R"({"sceneId": "2"})", 400, "type must be number, but is string"},
    {"POST", "/api/scene/switch", R"({"sceneId": 1e300})", 400, "out of range"},
    {"POST", "/api/scene/switch", "", 400, R"({"error":"Missing 'sceneId'"})"},
    {"POST", "/api/scene/switch", "[1]", 400, R"({"error":"Missing 'sceneId'"})"},
    {"POST", "/api/transition", "", 400, R"({"error":"Missing JSON body"})"},
    {"POST", "/api/transition", "{broken", 400, R"({"error":"The body is not JSON"})"},
    {"POST", "/api/transition", " \r\n", 400, R"({"error":"Missing JSON body"})"},
    {"POST", "/api/transition", "{}", 200, R"({"durationMs":500,"triggered":true,"type":"cut"})"},
    {"POST", "/api/transition", R"({"type": 5})", 400, "type must be string"},
    {"POST", "/api/transition", "[]", 400, "cannot read 'type' from array"},
    {"POST", "/api/input/go", R"({"inputIndex": 3})", 200, R"({"action":"preview","inputIndex":3,"queued":true})"},
    {"POST", "/api/input/go", R"({"action": "program"})", 400, R"({"error":"Missing 'inputIndex'"})"},

    {"POST", "/api/stream/start", "", 200, R"({"name":"default","started":false})"},
    {"POST", "/api/stream/start", R"({"url": "x", "width": "1280"})", 400, "type must be number"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "fps": 100000})", 400,
     R"({"error":"'fps' must be a whole number from 1 to 240"})"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "fps": 0})", 400,
     R"({"error":"'fps' must be a whole number from 1 to 240"})"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "bitrate": 2147483647})", 400,
     R"({"error":"'bitrate' must be a whole number from 1 to 100000"})"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "width": 321})", 400,
     R"({"error":"'width' must be an even number from 16 to 4096"})"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "height": 99999})", 400,
     R"({"error":"'height' must be an even number from 16 to 4096"})"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "width": 4096.0000001})", 400,
     R"({"error":"a whole number is expected, not 4096.0000001"})"},
    {"POST", "/api/stream/start", R"({"url": "udp://127.0.0.1:99999"})", 400,
     R"({"error":"the port '99999' is not a whole number from 1 to 65535"})"},
    {"POST", "/api/stream/start", R"({"url": "udp://127.0.0.1:5000?pkt_size=1316&localport=8190&reuse=1"})", 400,
     R"({"error":"a udp: address may not set 'localport=8190'; its options are pkt_size,fifo_size,ttl"})"},
    {"POST", "/api/stream/start", R"({"url": "srt://127.0.0.1:9000?mode=listener"})", 400,
     "may not set 'mode=listener'"},
    {"POST", "/api/stream/start", R"({"url": "new.sh"})", 400,
     R"({"error":"'new.sh' would be a new file, and a new file must end in .flv"})"},
    {"POST", "/api/stream/stop", R"({"name": "backup"})", 404, R"({"error":"No stream output is called 'backup'"})"},
    {"POST", "/api/stream/stop", R"({"name": "backup",})", 400, R"({"error":"The body is not JSON"})"},
    {"POST", "/api/stream/start", R"({"url": "new.flv", "fps": true})", 400, "type must be number, but is boolean"},
    {"POST", "/api/stream/start", R"({"url": "settings.conf\u0000.flv"})", 400,
     R"({"error":"'url': 'settings.conf.flv' holds the control character U+0000"})"},
    {"POST", "/api/stream/start", R"({"name": "a\u0000b", "url": "new.flv"})", 400, "holds the control character"},
    {"POST", "/api/stream/stop", R"({"name": "a\nb"})", 400, "holds the control character U+000A"},
    {"POST", "/api/record/start", R"({"path":"asked.mkv",})", 400, R"({"error":"The body is not JSON"})"},
    {"POST", "/api/record/start", R"({"path": "fifo\u0000.mkv"})", 400, "holds the control character U+0000"},
    {"POST", "/api/record/start", R"({"path": "take\u001b[2J.mkv"})", 400, "holds the control character U+001B"},
    {"POST", "/api/record/stop", "stop", 400, R"({"error":"The body is not JSON"})"},
    {"POST", "/api/record/stop", "", 200, R"({"stopped":true})"},
    {"POST", "/api/record/start", R"({"path": "/no/such/folder/take.mkv"})", 200,
     R"({"path":"/no/such/folder/take.mkv","started":false})"},
    {"POST", "/api/record/start", R"({"path": "take.sh"})", 400,
     R"({"error":"'take.sh' would be a new file, and a new file must end in .mkv"})"},
    {"POST", "/api/vcam/start", "", 200, R"({"fps":30,"height":1080,"started":false,"width":1920})"},
    {"POST", "/api/vcam/start", R"({"fps": 100000})", 400, R"({"error":"'fps' must be a whole number from 1 to 240"})"},
    {"POST", "/api/vcam/stop", "", 200, R"({"stopped":true})"},
    {"POST", "/api/audio/volume", R"({"sourceId": 5})", 400, R"({"error":"Missing 'sourceId' or 'dB'"})"},
    {"GET", "/api/audio/levels", "", 200, R"({"channels":[],"masterPeakLeft":0.0,"masterPeakRight":0.0})"},

    {"POST", "/api/overlay/show", R"({"channel": 8, "visible": true})", 400,
     R"({"error":"'channel' must be in [0..7]"})"},
    {"POST", "/api/overlay/show", R"({"channel": -1, "visible": true})", 400,
     R"({"error":"'channel' must be in [0..7]"})"},
    {"POST", "/api/overlay/show", R"({"channel": "1", "visible": true})", 400,
     R"({"error":"Missing or non-integer 'channel'"})"},
    {"POST", "/api/overlay/show", R"({"channel": 1, "visible": 1})", 400,
     R"({"error":"Missing or non-boolean 'visible'"})"},
    {"POST", "/api/overlay/show", R"({"channel": 1, "visible": false})", 200,
     R"({"channel":1,"ok":true,"visible":false})"},
    {"POST", "/api/overlay/bind", R"({"channel": 3, "sourceId": 999})", 404, R"({"error":"sourceId not found: 999"})"},
    {"POST", "/api/overlay/bind", R"({"channel": 3, "sourceId": 0})", 200, R"({"channel":3,"ok":true,"sourceId":0})"},
    {"POST", "/api/overlay/bind", R"({"channel": 3, "sourceId": -1})", 400, R"({"error":"number out of range: -1"})"},
    {"POST", "/api/overlay/bind", R"({"channel": 3, "sourceId": 1.5})", 400,
     R"({"error":"Provide either 'sourceId' or 'path'"})"},
    {"POST", "/api/overlay/bind", R"({"channel": 3, "path": "/no/such.png"})", 404,
     R"({"error":"No picture could be read from: /no/such.png"})"},
    {"POST", "/api/overlay/clear", "", 400, R"({"error":"Missing or non-integer 'channel'"})"},
    {"POST", "/api/overlay/clear", R"({"channel": 4})", 200, R"({"channel":4,"ok":true,"previousSource":0})"},
    {"POST", "/api/overlay/transform", R"({"channel": 2, "x": "0.5"})", 200,
     R"({"channel":2,"ok":true,"transform":{"alpha":1.0,"cropBottom":0.0,"cropLeft":0.0,"cropRight":0.0,)"
     R"("cropTop":0.0,"rotation":0.0,"scaleX":1.0,"scaleY":1.0,"x":0.0,"y":0.0}})"},
    {"POST", "/api/overlay/transform", R"({"channel": 2, "scale": 1e30, "rotation": 1e30, "x": -7, "y": 1e39})", 200,
     R"({"channel":2,"ok":true,"transform":{"alpha":1.0,"cropBottom":0.0,"cropLeft":0.0,"cropRight":0.0,)"
     R"("cropTop":0.0,"rotation":360.0,"scaleX":1.0,"scaleY":1.0,"x":-1.0,"y":0.0}})"},
    {"POST", "/api/overlay/logo", R"({"path": "/", "channel": 2.5})", 400,
     R"({"error":"Missing or non-integer 'channel'"})"},
    {"POST", "/api/overlay/transform", R"({"channel": 2, "scaleX": 0, "alpha": 1e300})", 200,
     R"({"channel":2,"ok":true,"transform":{"alpha":1.0,"cropBottom":0.0,"cropLeft":0.0,"cropRight":0.0,)"
     R"("cropTop":0.0,"rotation":0.0,"scaleX":9.999999747378752e-05,"scaleY":1.0,"x":0.0,"y":0.0}})"},
    {"POST", "/api/overlay/logo", "", 400, R"({"error":"Body must be JSON"})"},
    {"POST", "/api/overlay/logo", R"({"path": 3})", 400, R"({"error":"Missing 'path'"})"},
    {"POST", "/api/overlay/logo", R"({"path": "/"})", 404, R"({"error":"No picture could be read from: /"})"},
    {"POST", "/api/overlay/logo", R"({"path": "/no/such.png"})", 404,
     R"({"error":"No picture could be read from: /no/such.png"})"},
    {"POST", "/api/overlay/logo", R"({"path": "/proc/version"})", 404,
     R"({"error":"No picture could be read from: /proc/version"})"},
    {"POST", "/api/overlay/logo", R"({"path": "/", "channel": "x"})", 400,
     R"({"error":"Missing or non-integer 'channel'"})"},
    {"POST", "/api/overlay/logo", R"({"path": "/", "channel": false})", 400,
     R"({"error":"Missing or non-integer 'channel'"})"},
    {"POST", "/api/overlay/logo", R"({"path": "logo.png\u0001"})", 400, "holds the control character U+0001"},
    {"POST", "/api/overlay/bind", R"({"channel": 1, "path": "logo.png\u0000.x"})", 400, "holds the control character"},
    {"POST", "/api/overlay/show", R"({"channel": true, "visible": true})", 400,
     R"({"error":"Missing or non-integer 'channel'"})"},

    {"POST", "/api/debug/loadMedia", R"({"path": "a.mp4"})", 503,
     R"({"error":"debug loadMedia callback not installed"})"},
    {"POST", "/api/debug/take", "", 503, R"({"error":"debug take callback not installed"})"},
    {"POST", "/api/debug/startStream", "", 503, R"({"error":"debug startStream callback not installed"})"},
    {"POST", "/api/debug/stopStream", "", 503, R"({"error":"debug stopStream callback not installed"})"},
};

// googletest builds a new fixture for each row, and with it a new server and new engines. A row
// that switches the scene or shows an overlay therefore cannot change the counts and defaults that
// a later row expects, and the rows may run in any order.
class Routes : public ApiRig, public testing::WithParamInterface<RouteCase> {};

// The table pins down how numbers are read. A scene id of 2.0 is the whole number 2, while 2.7 and
// a width of 4096.0000001 are refused rather than rounded. A width of 321 is within 16 to 4096 but
// odd, so it is refused too. An overlay transform is lenient instead: a rotation of 1e30 is held
// to 360, an x of -7 to -1 and a scaleX of 0 to the float nearest 0.0001, while a y of 1e39,
// beyond the range of a float, leaves y at 0.
TEST_P(Routes, AnswerOverTheWire)
{
    const RouteCase route = GetParam();
    const HttpReply reply = call(route.method, route.path, route.body);
    EXPECT_EQ(reply.status, route.status);
    // JSON is compared byte for byte, so an added, missing or reordered key fails the case. Other
    // text, such as "out of range", is only searched for, which leaves the rest of a longer
    // message open.
    if (route.reply[0] == '{' || route.reply[0] == '[')
        EXPECT_EQ(reply.body, QByteArray(route.reply));
    else
        EXPECT_THAT(reply.body.toStdString(), HasSubstr(route.reply));
}

INSTANTIATE_TEST_SUITE_P(Table, Routes, testing::ValuesIn(kRoutes));

using Api = ApiRig;

TEST_F(Api, RepliesCarryTheirLengthAndHeadersInNameOrder)
{
    // The route is registered in lower case and asked for in upper case, so addRoute() has to
    // match methods as the built-in routes do.
    server.addRoute("get", "/unavailable", [](const HttpRequest&) { return HttpResponse::error(503, "später"); });
    const HttpReply reply = call("GET", "/unavailable");
    // The server has no phrase of its own for 503 and writes "Unknown"; clients have to go by the
    // number.
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 503 Unknown");
    // The length comes first and the other headers follow by name. It counts bytes, not
    // characters: the reply has 18 characters, but the ä takes two bytes in UTF-8, which makes 19.
    // A count of characters would cut off the closing brace.
    EXPECT_THAT(reply.headerLines,
                testing::ElementsAre("Content-Length: 19", "Access-Control-Allow-Headers: Content-Type",
                                     "Access-Control-Allow-Methods: GET, POST, OPTIONS", "Connection: close",
                                     "Content-Type: application/json"));
    EXPECT_EQ(reply.body, R"({"error":"später"})");
}

TEST_F(Api, OptionsIsAnsweredForAnyPathAndNotReported)
{
    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    for (const QByteArray path : {"/api/status", "/nowhere"}) {
        // The path is not looked up for this method, so /nowhere gets 200 as well. The body is the
        // JSON value null, hence the length of 4.
        const HttpReply reply = call("OPTIONS", path);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "null");
        EXPECT_EQ(reply.header("Content-Length"), "4");
    }
    call("GET", "/api/scenes");
    // The one entry is the GET, which proves that the spy works and that the two OPTIONS requests
    // left no trace.
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled[0], (QVariantList{"GET", "/api/scenes", 200}));
}

TEST_F(Api, APageOfAnotherOriginIsRefusedBeforeItRunsAndNoReplyGrantsOne)
{
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(server.serverPort()) + "\r\n";
    // The origin is passed as a complete header line, or as nothing at all for a client that sends
    // none. The type text/plain matters: a browser lets a page post it to another origin without
    // asking first by OPTIONS, so the server cannot count on such a question to keep the request
    // away.
    const auto send = [&](const QByteArray& method, const QByteArray& origin) {
        const QByteArray body = R"({"channel": 0, "visible": false})";
        return parseReply(exchange(server.serverPort(), {method + " /api/overlay/show HTTP/1.1\r\n" + host + origin +
                                                         "Content-Type: text/plain\r\nContent-Length: " +
                                                         QByteArray::number(body.size()) + "\r\n\r\n" + body}));
    };
    // The body sent above would hide this channel, so it must be visible beforehand for the check
    // after the loop to mean something.
    compositor.setOverlayChannelVisible(0, true);
    const QByteArray port = QByteArray::number(server.serverPort());
    // An origin is scheme, host and port together. The list has a foreign host, the opaque "null",
    // this address with another port, this address with another scheme, and a foreign host with
    // the right port; a check of only one or two parts would let some of them through.
    for (const QByteArray& origin : QByteArrayList{"http://evil.example", "null", "http://127.0.0.1:1",
                                                   "https://127.0.0.1:" + port, "http://evil.example:" + port}) {
        for (const QByteArray method : {"POST", "OPTIONS"}) {
            const HttpReply reply = send(method, "Origin: " + origin + "\r\n");
            EXPECT_EQ(reply.status, 403) << method.toStdString() << ' ' << origin.toStdString();
            // Without this header a browser keeps the reply from the page, but the request would
            // still have run. That is why the status and the channel are checked too.
            EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "");
        }
    }
    EXPECT_TRUE(compositor.isOverlayChannelVisible(0));
    EXPECT_TRUE(logged("HttpServer: POST /api/overlay/show from a page of 'http://evil.example' refused"));

    // The server's own page has the same scheme, address and port as the Host line. It is let in
    // without a grant, since a browser asks for none within one origin.
    const HttpReply own = send("POST", "Origin: http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "\r\n");
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(own.header("Access-Control-Allow-Origin"), "");
    EXPECT_FALSE(compositor.isOverlayChannelVisible(0));
    // A request without an Origin is not refused, so programs that are not browsers can still use
    // the server.
    EXPECT_EQ(send("OPTIONS", "").status, 200);
}

TEST_F(Api, ARequestForAHostThatIsNotThisMachineIsRefusedBeforeItRuns)
{
    const QByteArray port = QByteArray::number(server.serverPort());
    const auto send = [&](const QByteArray& target, const QByteArray& headers) {
        const QByteArray body = R"({"channel": 0, "visible": false})";
        return parseReply(
            exchange(server.serverPort(), {"POST " + target + " HTTP/1.1\r\n" + headers +
                                           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body}));
    };
    compositor.setOverlayChannelVisible(0, true);
    // In the first entry Origin and Host agree, as they do for a page whose name resolves to this
    // machine, so comparing the two would find nothing wrong; the name itself has to be checked.
    // The others leave out the Origin, vary the case and add a final dot, or repeat a header. A
    // second Host is refused even behind a valid one, and a second Origin even when it equals the
    // first.
    const QByteArrayList refused{
        "Host: evil.example:" + port + "\r\nOrigin: http://evil.example:" + port + "\r\n",
        "Host: evil.example:" + port + "\r\n",
        "Host: EVIL.example.:" + port + "\r\n",
        "Host: 127.0.0.1:" + port + "\r\nHost: evil.example:" + port + "\r\n",
        "Host: 127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" + port +
            "\r\n",
    };
    for (const QByteArray& headers : refused)
        EXPECT_EQ(send("/api/overlay/show", headers).status, 403) << headers.toStdString();
    // In a target of absolute form the host comes from the target, so a valid Host line does not
    // help.
    EXPECT_EQ(send("http://evil.example/api/overlay/show", "Host: 127.0.0.1:" + port + "\r\n").status, 403);
    EXPECT_TRUE(compositor.isOverlayChannelVisible(0));
    EXPECT_TRUE(logged("HttpServer: POST /api/overlay/show for the host 'evil.example:" + QString(port) +
                       "' refused, it is not one of this machine's names"));

    // A target in absolute form is answered, under the host that it names.
    EXPECT_EQ(send("http://localhost:" + port + "/api/overlay/show", "Host: evil.example\r\n").status, 200);
    // The body did hide the channel this time, so it stayed visible above because the requests
    // were refused and not because they had no effect.
    EXPECT_FALSE(compositor.isOverlayChannelVisible(0));
    EXPECT_EQ(call("GET", "/api/status").status, 200); // Without an Origin, by address.
}

TEST_F(Api, NotFoundShowsThePathAsTheUtf8ThatWasSent)
{
    // The literal is split because a hex escape takes in all the hex digits that follow it: joined
    // up, the e of "evil" would become part of \xae. The three bytes must come back as they were
    // sent, neither escaped nor replaced.
    EXPECT_EQ(call("GET", "/api/\xe2\x80\xae"
                          "evil")
                  .body,
              "{\"error\":\"Not Found: /api/\xe2\x80\xae"
              "evil\"}");
}

TEST_F(Api, ThePagesAreServedAndTheGuestPageNamesTheCallPort)
{
    const HttpReply controller = call("GET", "/controller");
    EXPECT_EQ(controller.status, 200);
    EXPECT_EQ(controller.header("Connection"), "close");
    EXPECT_EQ(controller.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_THAT(controller.body.toStdString(), HasSubstr("<title>Sorvane Web Controller</title>"));

    // No call port has been set yet, so the page shows the default, 8090.
    const HttpReply call8090 = call("GET", "/call");
    EXPECT_EQ(call8090.headerLines.size(), 2); // Content-Length and Content-Type only.
    EXPECT_EQ(call8090.body.count("const WS_PORT = 8090;"), 1);

    // The new port shows in the next reply without a restart, so the page is filled in when it is
    // asked for or when the port is set.
    server.setCallPort(8093);
    const QByteArray page = call("GET", "/call").body;
    EXPECT_EQ(page.count("const WS_PORT = 8093;"), 1);
    // Putting the old number back gives the first page again, so the port is the only thing that
    // changed.
    EXPECT_EQ(QByteArray(page).replace("8093;", "8090;"), call8090.body);
}

} // namespace
} // namespace sorvane::test
