#include "core/Files.h"
#include "remote/ApiRig.h"
#include "remote/NetworkInputs.h"
#include "remote/OutputRoutes.h"
#include "remote/RouteWorker.h"
#include "sources/ImageSource.h"
#include "sources/media/MediaClip.h"
#include "support/Clips.h"
#include "support/HeldTake.h"
#include "support/JsonText.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/NotFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <future>
#include <list>
#include <unistd.h>

namespace sorvane::test {
namespace {

using testing::HasSubstr;

struct RouteCase {
    const char* method;
    const char* path;
    const char* body;
    int status;
    const char* reply;
};

std::ostream& operator<<(std::ostream& out, const RouteCase& route)
{
    return out << route.method << ' ' << route.path << ' ' << route.body;
}

// Replies are compared as text: the keys come in ascending order and floats as their exact doubles.
constexpr RouteCase kRoutes[] = {
    {"GET", "/api/status", "", 200,
     R"({"activeStreams":[],"recording":false,"recordingDroppedFrames":0,"recordingFinishing":false,"recordingFrames":0,"sourceCount":0,"streaming":false,"virtualCamera":false})"},
    {"get", "/api/status?verbose=1", "", 200,
     R"({"activeStreams":[],"recording":false,"recordingDroppedFrames":0,"recordingFinishing":false,"recordingFrames":0,"sourceCount":0,"streaming":false,"virtualCamera":false})"},
    {"GET", "/API/STATUS", "", 404, R"({"error":"Not Found: /API/STATUS"})"},
    {"POST", "/api/status", "", 404, R"({"error":"Not Found: /api/status"})"},
    {"POST", "/controller", "", 404, R"({"error":"Not Found: /controller"})"},
    {"GET", "/api/scenes", "", 200,
     R"([{"id":1,"isProgram":true,"name":"Program"},{"id":2,"isProgram":false,"name":"Preview"}])"},
    {"GET", "/api/tally", "", 200, R"({"inputs":[],"previewIndex":0,"programIndex":1})"},
    {"GET", "/api/inputs", "", 200, R"({"inputs":[]})"},

    {"POST", "/api/scene/switch", R"({"sceneId": 2.7})", 200, R"({"sceneId":2,"switched":true})"},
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
     R"({"error":"File not found: /no/such.png"})"},
    {"POST", "/api/overlay/clear", "", 400, R"({"error":"Missing or non-integer 'channel'"})"},
    {"POST", "/api/overlay/clear", R"({"channel": 4})", 200, R"({"channel":4,"ok":true,"previousSource":0})"},
    {"POST", "/api/overlay/transform", R"({"channel": 2, "x": "0.5"})", 200,
     R"({"channel":2,"ok":true,"transform":{"alpha":1.0,"cropBottom":0.0,"cropLeft":0.0,"cropRight":0.0,)"
     R"("cropTop":0.0,"rotation":0.0,"scaleX":1.0,"scaleY":1.0,"x":0.0,"y":0.0}})"},
    {"POST", "/api/overlay/transform", R"({"channel": 2, "scaleX": 0, "alpha": 1e300})", 200,
     R"({"channel":2,"ok":true,"transform":{"alpha":1.0,"cropBottom":0.0,"cropLeft":0.0,"cropRight":0.0,)"
     R"("cropTop":0.0,"rotation":0.0,"scaleX":9.999999747378752e-05,"scaleY":1.0,"x":0.0,"y":0.0}})"},
    {"POST", "/api/overlay/logo", "", 400, R"({"error":"Body must be JSON"})"},
    {"POST", "/api/overlay/logo", R"({"path": 3})", 400, R"({"error":"Missing 'path'"})"},
    {"POST", "/api/overlay/logo", R"({"path": "/"})", 404, R"({"error":"File not found: /"})"},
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

class Routes : public ApiRig, public testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, AnswerOverTheWire)
{
    const RouteCase route = GetParam();
    const HttpReply reply = call(route.method, route.path, route.body);
    EXPECT_EQ(reply.status, route.status);
    if (route.reply[0] == '{' || route.reply[0] == '[')
        EXPECT_EQ(reply.body, QByteArray(route.reply));
    else
        EXPECT_THAT(reply.body.toStdString(), HasSubstr(route.reply));
}

INSTANTIATE_TEST_SUITE_P(Table, Routes, testing::ValuesIn(kRoutes));

using Api = ApiRig;

TEST_F(Api, RepliesCarryTheirLengthAndHeadersInNameOrder)
{
    server.addRoute("get", "/unavailable", [](const HttpRequest&) { return HttpResponse::error(503, "später"); });
    const HttpReply reply = call("GET", "/unavailable");
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 503 Unknown");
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
        const HttpReply reply = call("OPTIONS", path);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "null");
        EXPECT_EQ(reply.header("Content-Length"), "4");
    }
    call("GET", "/api/scenes");
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled[0], (QVariantList{"GET", "/api/scenes", 200}));
}

TEST_F(Api, APageOfAnotherOriginIsRefusedBeforeItRunsAndNoReplyGrantsOne)
{
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(server.serverPort()) + "\r\n";
    const auto send = [&](const QByteArray& method, const QByteArray& origin) {
        const QByteArray body = R"({"channel": 0, "visible": false})";
        return parseReply(exchange(server.serverPort(), {method + " /api/overlay/show HTTP/1.1\r\n" + host + origin +
                                                         "Content-Type: text/plain\r\nContent-Length: " +
                                                         QByteArray::number(body.size()) + "\r\n\r\n" + body}));
    };
    compositor.setOverlayChannelVisible(0, true);
    const QByteArray port = QByteArray::number(server.serverPort());
    for (const QByteArray& origin : QByteArrayList{"http://evil.example", "null", "http://127.0.0.1:1",
                                                   "https://127.0.0.1:" + port, "http://evil.example:" + port}) {
        for (const QByteArray method : {"POST", "OPTIONS"}) {
            const HttpReply reply = send(method, "Origin: " + origin + "\r\n");
            EXPECT_EQ(reply.status, 403) << method.toStdString() << ' ' << origin.toStdString();
            EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "");
        }
    }
    EXPECT_TRUE(compositor.isOverlayChannelVisible(0));
    EXPECT_TRUE(logged("HttpServer: POST /api/overlay/show from a page of 'http://evil.example' refused"));

    const HttpReply own = send("POST", "Origin: http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "\r\n");
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(own.header("Access-Control-Allow-Origin"), "");
    EXPECT_FALSE(compositor.isOverlayChannelVisible(0));
    EXPECT_EQ(send("OPTIONS", "").status, 200);
}

TEST_F(Api, ThePagesAreServedAndTheGuestPageNamesTheCallPort)
{
    const HttpReply controller = call("GET", "/controller");
    EXPECT_EQ(controller.status, 200);
    EXPECT_EQ(controller.header("Connection"), "close");
    EXPECT_EQ(controller.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_THAT(controller.body.toStdString(), HasSubstr("<title>Sorvane Web Controller</title>"));

    const HttpReply call8090 = call("GET", "/call");
    EXPECT_EQ(call8090.headerLines.size(), 2); // Content-Length and Content-Type only.
    EXPECT_EQ(call8090.body.count("const WS_PORT = 8090;"), 1);

    server.setCallPort(8093);
    const QByteArray page = call("GET", "/call").body;
    EXPECT_EQ(page.count("const WS_PORT = 8093;"), 1);
    EXPECT_EQ(QByteArray(page).replace("8093;", "8090;"), call8090.body);
}

TEST_F(Api, TheStatusCountsHiddenInputsThatTheListsLeaveOut)
{
    add("Blank")->setListed(false);
    add("Blank")->setListed(false);
    EXPECT_EQ(jsonObject(call("GET", "/api/status").body)["sourceCount"], 2);
    EXPECT_EQ(call("GET", "/api/inputs").body, R"({"inputs":[]})");

    add("One", QImage(1280, 720, QImage::Format_RGB32));
    add("Two", QImage(1080, 1080, QImage::Format_RGB32));
    EXPECT_EQ(call("GET", "/api/tally").body,
              R"({"inputs":[{"id":3,"index":0,"preview":true,"program":false},)"
              R"({"id":4,"index":1,"preview":false,"program":true}],"previewIndex":0,"programIndex":1})");
}

TEST_F(Api, InputsCarryUprightThumbnailsFittedIntoTheBox)
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.fill(Qt::red);
    for (int y = 360; y < 720; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), 1280, qRgb(0, 0, 255));
    add("Wide", picture);
    add("Square", QImage(1080, 1080, QImage::Format_RGB32));
    const auto starting = add("Starting \xff\xfe name");
    starting->currentState = SourceState::Starting;

    const QJsonArray inputs = jsonObject(call("GET", "/api/inputs").body)["inputs"].toArray();
    ASSERT_EQ(inputs.size(), 3);
    const auto thumbnail = [&](int index) {
        return QImage::fromData(QByteArray::fromBase64(inputs[index]["thumbnail"].toString().toLatin1()), "JPEG");
    };
    const QImage wide = thumbnail(0);
    EXPECT_EQ(wide.size(), QSize(160, 90));
    EXPECT_TRUE(isNear(wide.pixelColor(80, 10), Qt::red, 40));
    EXPECT_TRUE(isNear(wide.pixelColor(80, 80), Qt::blue, 40));
    EXPECT_EQ(thumbnail(1).size(), QSize(90, 90));

    EXPECT_EQ(inputs[0]["width"], 1280);
    EXPECT_EQ(inputs[0]["fps"], 30.0);
    EXPECT_EQ(inputs[2]["thumbnail"], "");
    EXPECT_EQ(inputs[2]["state"], 1);
    EXPECT_TRUE(inputs[2]["name"].toString().startsWith("Starting "));
}

TEST_F(Api, AVolumeIsSetOnlyOnAnInputAndNoLouderThan24Db)
{
    const SourceId input = add("Mic")->id();
    audio.addSource(input);
    const QByteArray id = QByteArray::number(input);
    const std::pair<QByteArray, QByteArray> cases[] = {
        {R"({"sourceId": )" + id + R"(, "dB": -3.3})", R"({"dB":-3.299999952316284,"sourceId":)" + id + "}"},
        {R"({"sourceId": )" + id + R"(, "dB": 24})", R"({"dB":24.0,"sourceId":)" + id + "}"},
        {R"({"sourceId": )" + id + R"(, "dB": 24.01})", R"({"error":"'dB' must be a number no louder than +24"})"},
        {R"({"sourceId": )" + id + R"(, "dB": 700})", R"({"error":"'dB' must be a number no louder than +24"})"},
        {R"({"sourceId": )" + id + R"(, "dB": 1e39})", R"({"error":"'dB' must be a number no louder than +24"})"},
        {R"({"sourceId": )" + id + R"(, "dB": "x"})", R"({"error":"type must be number, but is string"})"},
        {R"({"sourceId": 999, "dB": -6})", R"({"error":"sourceId not found: 999"})"},
        {R"({"sourceId": 0, "dB": -6})", R"({"error":"sourceId not found: 0"})"},
        {R"({"sourceId": -1, "dB": -6})", R"({"error":"number out of range: -1"})"},
        {R"({"sourceId": "1", "dB": -6})", R"({"error":"type must be number, but is string"})"},
    };
    for (const auto& [body, expected] : cases) {
        const HttpReply reply = call("POST", "/api/audio/volume", body);
        EXPECT_EQ(reply.body.toStdString(), expected.toStdString()) << body.toStdString();
        EXPECT_EQ(reply.status, expected.startsWith(R"({"error":"sourceId not found)") ? 404
                                : expected.startsWith(R"({"error")")                   ? 400
                                                                                       : 200)
            << body.toStdString();
    }
    EXPECT_EQ(audio.preMixer().findChannel(input)->volumeDb, 24.0f);
}

TEST_F(Api, AnOverlayLogoBecomesAListedInputInTheCorner)
{
    const QString image = QDir::current().absoluteFilePath("logo.png");
    QImage(64, 64, QImage::Format_ARGB32).save(image);
    const QSignalSpy added(&server, &HttpServer::inputAdded);

    const QByteArray body = R"({"path": ")" + image.toUtf8() + R"(", "channel": 1.0})";
    const QJsonObject reply = jsonObject(call("POST", "/api/overlay/logo", body).body);
    EXPECT_EQ(reply["channel"], 0);
    EXPECT_EQ(reply["name"], "Logo: logo.png");
    EXPECT_EQ(reply["visible"], true);
    EXPECT_EQ(reply["transform"]["x"], 0.7799999713897705);
    EXPECT_EQ(reply["transform"]["scaleY"], 0.18000000715255737);
    const SourceId id = SourceId(reply["sourceId"].toInteger());
    ASSERT_TRUE(registry.source(id));
    EXPECT_EQ(compositor.overlayChannelSource(0), id);
    EXPECT_EQ(added.size(), 1);

    const QByteArray scaled =
        R"({"path": ")" + image.toUtf8() +
        R"(", "channel": 5, "transform": {"scale": 0.5, "scaleX": 0.1, "alpha": 1.5, "cropLeft": -0.2}})";
    const QJsonObject placed = jsonObject(call("POST", "/api/overlay/logo", scaled).body)["transform"].toObject();
    EXPECT_EQ(placed["scaleX"], 0.5);
    EXPECT_EQ(placed["scaleY"], 0.5);
    EXPECT_EQ(placed["alpha"], 1.0);
    EXPECT_EQ(placed["cropLeft"], 0.0);

    const QJsonArray channels = jsonObject(call("GET", "/api/overlay/channels").body)["channels"].toArray();
    ASSERT_EQ(channels.size(), 8);
    EXPECT_EQ(channels[0]["sourceName"], "Logo: logo.png");
    EXPECT_FALSE(channels[1].toObject().contains("sourceName"));
    EXPECT_EQ(channels[1]["visible"], true);

    EXPECT_EQ(call("POST", "/api/overlay/clear", R"({"channel": 0})").body,
              QByteArray(R"({"channel":0,"ok":true,"previousSource":)") + QByteArray::number(id) + "}");
    EXPECT_TRUE(registry.source(id));

    // A wrong name type is refused before an input is made.
    const size_t inputs = registry.size();
    EXPECT_EQ(
        call("POST", "/api/overlay/bind", R"({"channel": 2, "name": 7, "path": ")" + image.toUtf8() + "\"}").status,
        400);
    EXPECT_EQ(registry.size(), inputs);
    EXPECT_EQ(jsonObject(
                  call("POST", "/api/overlay/bind", R"({"channel": 2, "path": ")" + image.toUtf8() + "\"}").body)["ok"],
              true);
    EXPECT_EQ(registry.source(compositor.overlayChannelSource(2))->info().name, "Overlay 2: logo.png");
    EXPECT_EQ(added.size(), 3);
}

TEST_F(Api, ALogoOrBoundPictureTakesThePlaceOfThePeersEarlierOneOnItsChannel)
{
    QImage(64, 64, QImage::Format_ARGB32).save("first.png");
    twoToneImage(Qt::red, Qt::red).save("second.png");
    const auto sourceOf = [&](const QByteArray& route, const QByteArray& body) {
        const HttpReply reply = call("POST", route, body);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return SourceId(jsonObject(reply.body)["sourceId"].toInteger());
    };

    const SourceId logo = sourceOf("/api/overlay/logo", R"({"path": "first.png", "channel": 1})");
    EXPECT_EQ(sourceOf("/api/overlay/logo", R"({"path": "second.png", "channel": 1})"), logo);
    EXPECT_EQ(sourceOf("/api/overlay/bind", R"({"path": "first.png", "channel": 1})"), logo);
    EXPECT_EQ(registry.size(), 1);
    EXPECT_EQ(registry.source(logo)->info().name, "Overlay 1: first.png");

    // The operator's own input on a channel is never replaced: the peer's picture comes as a new one.
    const auto own = add("Camera");
    call("POST", "/api/overlay/bind", R"({"channel": 2, "sourceId": )" + QByteArray::number(own->id()) + "}");
    const SourceId bound = sourceOf("/api/overlay/bind", R"({"path": "second.png", "channel": 2})");
    EXPECT_NE(bound, own->id());
    EXPECT_EQ(registry.source(own->id()), own);
    EXPECT_EQ(registry.size(), 3);
}

TEST_F(Api, PeersAddAtMost32InputsAliveAtOnce)
{
    server.setDebugCallbacks(
        [&](const QString&, std::unique_ptr<MediaClip> clip) { return clip ? add("Media")->id() : kNoSource; }, {}, {},
        {});
    makeClip("clip.mp4", {.seconds = 0.2});
    QImage(16, 16, QImage::Format_ARGB32).save("logo.png");
    for (int input = 0; input < NetworkInputs::kMostAlive - 2; ++input)
        ASSERT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").status, 200);
    // Cleared between, a channel takes a new input each time.
    for (int input = 0; input < 2; ++input) {
        ASSERT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 4, "sourceId": 0})").status, 200);
        ASSERT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 4, "path": "logo.png"})").status, 200);
    }
    ASSERT_EQ(registry.size(), size_t(NetworkInputs::kMostAlive));

    call("POST", "/api/overlay/bind", R"({"channel": 4, "sourceId": 0})");
    for (const auto& [route, body] : {std::pair{"/api/debug/loadMedia", R"({"path": "clip.mp4"})"},
                                      {"/api/overlay/bind", R"({"channel": 4, "path": "logo.png"})"},
                                      {"/api/overlay/logo", R"({"channel": 5, "path": "logo.png"})"}}) {
        const HttpReply refused = call("POST", route, body);
        EXPECT_EQ(refused.status, 429) << route;
        EXPECT_EQ(refused.body, R"({"error":"32 inputs added over the network are there already, the most at )"
                                R"(once: remove one first"})");
    }
    EXPECT_EQ(registry.size(), size_t(NetworkInputs::kMostAlive));

    // One that the operator removes makes room, and the operator's own inputs are not counted.
    add("Camera");
    registry.removeSource(registry.begin()->first);
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").status, 200);
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").status, 429);
}

TEST_F(Api, PicturesAndMediaThatAPeerNamesAreReadWhileOtherRequestsAreAnswered)
{
    server.setDebugCallbacks(
        [&](const QString&, std::unique_ptr<MediaClip> clip) { return clip ? add("Media")->id() : kNoSource; }, {}, {},
        {});
    makeClip("clip.mp4", {.seconds = 0.2});
    QImage(16, 16, QImage::Format_ARGB32).save("logo.png");
    // The reading thread is held up, as by a large file, until the end.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    server.routeWorker().answerAfter<bool>(
        [released] {
            released.wait();
            return true;
        },
        [](bool&) { return HttpResponse::ok(nullptr); });

    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    std::list<QTcpSocket> peers(2);
    const std::pair<QByteArray, QByteArray> requests[] = {
        {"/api/overlay/bind", R"({"channel": 3, "path": "logo.png"})"},
        {"/api/debug/loadMedia", R"({"path": "clip.mp4"})"},
    };
    auto peer = peers.begin();
    for (const auto& [route, body] : requests) {
        peer->connectToHost(QHostAddress::LocalHost, server.serverPort());
        (peer++)->write("POST " + route + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\n\r\n" + body);
    }
    EXPECT_TRUE(waitFor([&] { return server.routeWorker().waiting() == 3 || !handled.isEmpty(); }));
    EXPECT_EQ(call("GET", "/api/status").status, 200);
    ASSERT_EQ(handled.size(), 1) << "a route read its file on the GUI thread";
    EXPECT_EQ(handled[0][1], "/api/status");

    release.set_value();
    EXPECT_TRUE(waitFor([&] { return handled.size() == 3; }));
    for (const QVariantList& request : handled)
        EXPECT_EQ(request[2], 200) << request[1].toString().toStdString();
    EXPECT_TRUE(registry.sourceAs<ImageSource>(compositor.overlayChannelSource(3)));
    EXPECT_EQ(registry.size(), 2);
}

TEST_F(Api, AnImageNamedByAPeerGoesByANameOnOneLine)
{
    const QString image = QDir::current().absoluteFilePath("logo [System] disk full.png");
    QImage(8, 8, QImage::Format_ARGB32).save(image, "PNG");
    const QByteArray path = QJsonDocument(QJsonArray{image}).toJson(QJsonDocument::Compact).mid(1).chopped(1);

    const QString named =
        jsonObject(call("POST", "/api/overlay/logo",
                        R"({"name": "Logo\n[System] A guest disconnected.\u200f", "path": )" + path + "}")
                       .body)["name"]
            .toString();
    EXPECT_EQ(named, "Logo [System] A guest disconnected.");
    EXPECT_EQ(jsonObject(call("POST", "/api/overlay/bind", R"({"channel": 3, "path": )" + path + "}").body)["ok"],
              true);
    EXPECT_EQ(registry.source(compositor.overlayChannelSource(3))->info().name,
              "Overlay 3: logo [System] disk full.png");
    const QJsonArray channels = jsonObject(call("GET", "/api/overlay/channels").body)["channels"].toArray();
    EXPECT_EQ(channels[0]["sourceName"], named);

    // A path is opened as it is judged, so one that holds a line break is no path a peer may give.
    const QString folder = QDir::current().absoluteFilePath("two\nlines");
    QDir().mkpath(folder);
    const QString broken = folder + "/logo.png";
    QImage(8, 8, QImage::Format_ARGB32).save(broken, "PNG");
    const QByteArray brokenPath = QJsonDocument(QJsonArray{broken}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    const size_t inputs = registry.size();
    EXPECT_EQ(call("POST", "/api/overlay/logo", R"({"path": )" + brokenPath + "}").status, 400);
    EXPECT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 4, "path": )" + brokenPath + "}").status, 400);
    EXPECT_EQ(registry.size(), inputs);
}

TEST_F(Api, PeersCannotNameDescriptorsDevicesOrOtherProtocols)
{
    const NotFiles notFiles;
    int pipe[2] = {-1, -1};
    ASSERT_EQ(pipe2(pipe, O_NONBLOCK), 0);
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(listener.serverPort());

    QByteArrayList streams = NotFiles::paths();
    streams << "pipe:1"
            << "pipe:" + QByteArray::number(pipe[1]) << "tcp://127.0.0.1:" + port
            << "http://127.0.0.1:" + port + "/live"
            << "concat:fifo|notes.txt"
            << "subfile,,start,0,end,0,,:fifo";
    for (const QByteArray& url : streams) {
        const QByteArray body = R"({"url": ")" + url + R"(", "width": 64, "height": 36})";
        EXPECT_EQ(call("POST", "/api/stream/start", body).status, 400) << url.toStdString();
    }
    for (const QByteArray& path : NotFiles::paths())
        EXPECT_EQ(call("POST", "/api/record/start", R"({"path": ")" + path + R"("})").status, 400);

    EXPECT_EQ(logCount("HttpServer: stream to '"), streams.size());
    EXPECT_EQ(logCount("HttpServer: recording to '"), NotFiles::paths().size());
    EXPECT_TRUE(logged("warning HttpServer: stream to 'pipe:1' refused: a stream goes to a file or to rtmp"));
    EXPECT_TRUE(logged("warning HttpServer: recording to 'fifo' refused: 'fifo' is a device, a FIFO or a socket"));
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"url": "pipe:1"})").body,
              R"({"error":"a stream goes to a file or to rtmp, rtmps, srt, udp, rtp, rtsp, not to 'pipe:'"})");
    EXPECT_FALSE(outputs.hasActiveOutputs());
    EXPECT_FALSE(recording.isRecording());
    EXPECT_TRUE(notFiles.untouched());
    // An output opens on a thread of its own, and has opened whatever it would once that thread is done: then a peer
    // it reached waits in the listener's queue, and what it wrote waits in the pipe.
    outputs.stopAllOutputs();
    outputs.waitUntilClosed();
    char byte = 0;
    EXPECT_EQ(read(pipe[0], &byte, 1), -1);
    EXPECT_FALSE(listener.hasPendingConnections() || listener.waitForNewConnection(0));
    close(pipe[0]);
    close(pipe[1]);
}

TEST_F(Api, AStreamIsStartedOnlyWhenThatOneRuns)
{
    const QByteArray small = R"(, "width": 320, "height": 180, "fps": 30, "bitrate": 500})";
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "local", "url": "local.flv")" + small).body,
              R"({"name":"local","started":true})");
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "lost", "url": "/no/such/folder/lost.flv")" + small).body,
              R"({"name":"lost","started":false})");
    EXPECT_EQ(jsonObject(call("GET", "/api/status").body)["activeStreams"], QJsonArray({"local"}));

    call("POST", "/api/stream/stop", R"({"name": "local"})");
    EXPECT_FALSE(outputs.hasActiveOutputs());
    outputs.waitUntilClosed();
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "local"})").body, R"({"name":"local","started":true})");
    outputs.stopAllOutputs();
}

TEST_F(Api, APeerThatNeverAnswersHoldsUpNoOtherRequest)
{
    // It accepts the connection, as the system does for a listener, and never says a word.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    QTcpSocket start;
    start.connectToHost(QHostAddress::LocalHost, server.serverPort());
    const QByteArray body = R"({"name": "mute", "url": "rtmp://127.0.0.1:)" + QByteArray::number(mute.serverPort()) +
                            R"(/live/key", "width": 64, "height": 36})";
    start.write("POST /api/stream/start HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                body);
    ASSERT_TRUE(waitFor([&] { return outputs.busyOutputs() == 1; }));

    EXPECT_EQ(call("GET", "/api/status").status, 200);
    EXPECT_EQ(call("POST", "/api/stream/stop", R"({"name": "other"})").status, 404);
    EXPECT_EQ(start.bytesAvailable(), 0) << "another request waited for the handshake";
    EXPECT_EQ(outputs.outputState("mute"), StreamOutput::State::Connecting);

    // The start answers once the outcome is known.
    QByteArray reply;
    EXPECT_TRUE(waitFor([&] {
        reply += start.readAll();
        return start.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(parseReply(reply).body, R"({"name":"mute","started":false})");
}

TEST_F(Api, NoMoreThanEightStreamsAreBusyAndAStoppedOneMakesRoom)
{
    const auto startStream = [&](int number) {
        return call("POST", "/api/stream/start",
                    R"({"name": "s)" + QByteArray::number(number) + R"(", "url": "s)" + QByteArray::number(number) +
                        R"(.flv", "width": 64, "height": 36, "fps": 30, "bitrate": 100})");
    };
    for (int number = 0; number < OutputManager::kMostBusyOutputs; ++number)
        EXPECT_EQ(jsonObject(startStream(number).body)["started"], true) << number;

    const HttpReply refused = startStream(8);
    EXPECT_EQ(refused.statusLine, "HTTP/1.1 429 Too Many Requests");
    EXPECT_EQ(refused.body, R"({"error":"8 stream outputs are connecting, running or closing, the most that may at )"
                            R"(once: stop one first"})");
    EXPECT_EQ(startStream(0).status, 429) << "a replaced one holds its place until it has closed";
    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "s0"})").body, R"({"name":"s0","started":true})");
    EXPECT_EQ(outputs.busyOutputs(), 8);

    call("POST", "/api/stream/stop", R"({"name": "s0"})");
    EXPECT_TRUE(waitFor([&] { return outputs.busyOutputs() == 7; }));
    EXPECT_EQ(jsonObject(startStream(8).body)["started"], true);
    outputs.stopAllOutputs();
    EXPECT_TRUE(waitFor([&] {
        outputs.watchdogTick();
        return outputs.busyOutputs() == 0;
    }));
}

TEST_F(Api, APeersStreamLosesNoFileOfTheOperator)
{
    QFile settings("settings.conf");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write("[General]\nkey=value\n") > 0);
    settings.close();
    QFile show("show.flv");
    ASSERT_TRUE(show.open(QIODevice::WriteOnly) && show.write("the operator's stream") > 0);
    show.close();
    ASSERT_TRUE(QFile::link("settings.conf", "settings_link.flv") && QFile::link("settings.conf", "settings_link.mkv"));
    ASSERT_TRUE(QFile::link("new_from_link.sh", "dangling.flv"));
    const QByteArray small = R"(, "width": 64, "height": 36, "fps": 30, "bitrate": 100})";

    for (const QByteArray url : {"settings_link.flv", "dangling.flv", "new.sh"})
        EXPECT_EQ(call("POST", "/api/stream/start", R"({"url": ")" + url + '"' + small).status, 400) << url.data();
    for (const QByteArray path : {"settings_link.mkv", "new.sh"})
        EXPECT_EQ(call("POST", "/api/record/start", R"({"path": ")" + path + R"("})").status, 400) << path.data();
    EXPECT_THAT(call("POST", "/api/stream/start", R"({"url": "settings_link.flv"})").body.toStdString(),
                HasSubstr("settings_link.flv', a link to '"));

    EXPECT_EQ(call("POST", "/api/stream/start", R"({"name": "show", "url": "show.flv")" + small).body,
              R"({"name":"show","started":true})");
    outputs.stopAllOutputs();
    outputs.waitUntilClosed();

    EXPECT_EQ(readFile("settings.conf"), "[General]\nkey=value\n");
    EXPECT_FALSE(QFile::exists("new.sh") || QFile::exists("new_from_link.sh"));
    EXPECT_TRUE(readFile("show.flv")->startsWith("FLV"));
    const QStringList aside = QDir().entryList({"show-*.flv"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(aside[0]), "the operator's stream");
}

TEST_F(Api, ASecondRecordingIsRefusedWhileTheFirstGoesOn)
{
    EXPECT_EQ(call("POST", "/api/record/start", "").body, R"({"path":"output.mkv","started":true})");
    EXPECT_EQ(call("POST", "/api/record/start", R"({"path": "other.mkv"})").body,
              R"({"path":"other.mkv","started":false})");
    EXPECT_TRUE(recording.isRecording());
    EXPECT_TRUE(jsonObject(call("GET", "/api/status").body)["recording"].toBool());
    call("POST", "/api/record/stop");
    EXPECT_FALSE(recording.isRecording());
    EXPECT_TRUE(QFile::exists("output.mkv"));
    EXPECT_FALSE(QFile::exists("other.mkv"));
}

TEST_F(Api, AStopAnswersAtOnceAndTheStatusSaysWhenTheFileIsWhole)
{
    // The recorder is held on its output, a pipe that nobody reads until the stop has been answered.
    HeldPipe pipe("take.ts", "played.ts");
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(startHeldTake(recording, time, "take.ts"));

    EXPECT_EQ(call("POST", "/api/record/stop").body, R"({"stopped":true})");
    EXPECT_FALSE(pipe.rescued()) << "the stop waited for the recorder";
    QJsonObject status = jsonObject(call("GET", "/api/status").body);
    EXPECT_FALSE(status["recording"].toBool());
    EXPECT_TRUE(status["recordingFinishing"].toBool());
    EXPECT_EQ(status["recordingFrames"].toInt(), 60);
    EXPECT_EQ(status["recordingDroppedFrames"].toInt(), 0);

    pipe.waitUntilCopied();
    ASSERT_TRUE(waitFor([&] { return !jsonObject(call("GET", "/api/status").body)["recordingFinishing"].toBool(); }));
    EXPECT_TRUE(logged("stopped: the take lacks 0 of 60 frames"));
}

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
    EXPECT_EQ(loaded, QStringList({"clip.mp4"}));

    EXPECT_EQ(call("POST", "/api/debug/take").body, R"({"taken":true})");
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(call("POST", "/api/debug/startStream").body, R"({"started":false})");
    EXPECT_EQ(call("POST", "/api/debug/stopStream").body, R"({"stopped":true})");
}

TEST_F(Api, ARouteThatWaitsOnTheOperatorStillAnswers)
{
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
    EXPECT_EQ(handled.size(), 1);
}

} // namespace
} // namespace sorvane::test
