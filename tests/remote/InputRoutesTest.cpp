/*
 * Drives the remote HTTP API through the ApiRig fixture and checks what peers can do with inputs,
 * overlay channels, media files and output targets. A typical test sends a request with call(),
 * compares the reply, then looks at the registry, compositor, mixer or outputs behind it, so a
 * reply that promises more than was done fails. Files that a peer names are read on the route
 * worker's thread; two tests park a task there on a promise, queue requests over sockets of their
 * own and then release it. NetworkInputs' memory share and RouteWorker's quitting are tested
 * directly, without HTTP.
 */
#include "core/Files.h"
#include "remote/ApiRig.h"
#include "remote/NetworkInputs.h"
#include "sources/ImageSource.h"
#include "sources/media/MediaClip.h"
#include "support/Clips.h"
#include "support/Fifo.h"
#include "support/JsonText.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/NotFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <future>
#include <list>
#include <thread>
#include <unistd.h>

namespace sorvane::test {
namespace {

using testing::HasSubstr;
using Api = ApiRig;

// sourceCount covers the whole registry, whereas the input list and the tally leave unlisted
// sources out. The tally's index counts listed inputs: the two blanks took ids 1 and 2, so One is
// id 3 at index 0 and Two is id 4 at index 1.
TEST_F(Api, TheStatusCountsHiddenInputsThatTheListsLeaveOut)
{
    add("Blank")->setListed(false);
    add("Blank")->setListed(false);
    EXPECT_EQ(jsonObject(call("GET", "/api/status").body)["sourceCount"], 2);
    EXPECT_EQ(call("GET", "/api/inputs").body, R"({"inputs":[]})");

    add("One", QImage(1280, 720, QImage::Format_RGB32));
    add("Two", QImage(1080, 1080, QImage::Format_RGB32));
    // Compared as text, so the order of keys and the spacing are part of what is checked.
    EXPECT_EQ(call("GET", "/api/tally").body,
              R"({"inputs":[{"id":3,"index":0,"preview":true,"program":false},)"
              R"({"id":4,"index":1,"preview":false,"program":true}],"previewIndex":0,"programIndex":1})");
}

// Thumbnails keep the picture's proportions and take the largest size that fits 160x90: 1280x720
// shrinks by 8 to 160x90, while 1080x1080 is bound by its height, shrinks by 12 and gives 90x90.
TEST_F(Api, InputsCarryUprightThumbnailsFittedIntoTheBox)
{
    QImage picture(1280, 720, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.fill(Qt::red);
    // The lower half turns blue, so a thumbnail that came out upside down would show the colours
    // swapped.
    for (int y = 360; y < 720; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), 1280, qRgb(0, 0, 255));
    add("Wide", picture);
    add("Square", QImage(1080, 1080, QImage::Format_RGB32));
    // The bytes ff and fe can't occur in UTF-8. The list must still parse as JSON and hold all
    // three inputs, so below only the readable start of the name is compared.
    const auto starting = add("Starting \xff\xfe name");
    starting->currentState = SourceState::Starting;

    const QJsonArray inputs = jsonObject(call("GET", "/api/inputs").body)["inputs"].toArray();
    ASSERT_EQ(inputs.size(), 3);
    const auto thumbnail = [&](int index) {
        // Data that is no JPEG gives a null image of size 0x0, so the size checks catch a broken
        // thumbnail as well as a wrongly scaled one.
        return QImage::fromData(QByteArray::fromBase64(inputs[index]["thumbnail"].toString().toLatin1()), "JPEG");
    };
    const QImage wide = thumbnail(0);
    EXPECT_EQ(wide.size(), QSize(160, 90));
    // Row 10 of 90 stands for row 80 of the picture and row 80 for row 640, both well away from
    // the edge between the colours at row 360. The tolerance of 40 leaves room for JPEG's loss.
    EXPECT_TRUE(isNear(wide.pixelColor(80, 10), Qt::red, 40));
    EXPECT_TRUE(isNear(wide.pixelColor(80, 80), Qt::blue, 40));
    EXPECT_EQ(thumbnail(1).size(), QSize(90, 90));

    EXPECT_EQ(inputs[0]["width"], 1280);
    EXPECT_EQ(inputs[0]["fps"], 30.0);
    // An input that is still starting has the key with an empty string. A missing key would be
    // undefined, which does not equal "", and would fail here.
    EXPECT_EQ(inputs[2]["thumbnail"], "");
    EXPECT_EQ(inputs[2]["state"], 1);
    EXPECT_TRUE(inputs[2]["name"].toString().startsWith("Starting "));
}

// The limits differ by direction: a level that is too low is raised to -96 dB and accepted, one
// above +24 dB is refused. The input needs a mixer channel as well as a registry entry, hence the
// addSource call.
TEST_F(Api, AVolumeIsSetOnlyOnAnInputAndNoLouderThan24Db)
{
    const SourceId input = add("Mic")->id();
    audio.addSource(input);
    const QByteArray id = QByteArray::number(input);
    // Pairs of request body and exact reply. The level is kept as a float, so -3.3 comes back as
    // -3.299999952316284, the nearest float written out as a double. 24 is still accepted and
    // 24.01 is not; 1e39 is beyond the range of a float and must be refused rather than turn into
    // infinity. An id has to be a whole, non-negative JSON number before it is looked up, so "1",
    // 1.5 and -1 fail as malformed while 0 and 999 are merely not found.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {R"({"sourceId": )" + id + R"(, "dB": -3.3})", R"({"dB":-3.299999952316284,"sourceId":)" + id + "}"},
        {R"({"sourceId": )" + id + R"(, "dB": 24})", R"({"dB":24.0,"sourceId":)" + id + "}"},
        {R"({"sourceId": )" + id + R"(, "dB": -1e308})", R"({"dB":-96.0,"sourceId":)" + id + "}"},
        {R"({"sourceId": )" + id + R"(, "dB": 24})", R"({"dB":24.0,"sourceId":)" + id + "}"},
        {R"({"sourceId": )" + id + R"(.5, "dB": -6})",
         R"({"error":"a whole number is expected, not )" + id + R"(.5"})"},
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
        // The status follows from the expected text: 404 for an id that is well formed but
        // unknown, 400 for other errors, 200 otherwise. The longer prefix has to be tested first,
        // since the shorter one matches it too.
        EXPECT_EQ(reply.status, expected.startsWith(R"({"error":"sourceId not found)") ? 404
                                : expected.startsWith(R"({"error")")                   ? 400
                                                                                       : 200)
            << body.toStdString();
    }
    // The last accepted case set 24 and the refused ones came after it, so this shows that a
    // refusal leaves the level alone. An accepted case added to the end of the table would change
    // the value expected here.
    EXPECT_EQ(audio.preMixer().findChannel(input)->volumeDb, 24.0f);
}

// Follows a logo from its file to a registered input, a place on a channel and a transform, then
// clears the channel and binds a picture by the other route. The inputAdded spy counts the inputs
// made along the way.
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
    // A request without a transform gets the default corner placement. The odd digits are 0.78 and
    // 0.18 held as floats and written out as doubles.
    EXPECT_EQ(reply["transform"]["x"], 0.7799999713897705);
    EXPECT_EQ(reply["transform"]["scaleY"], 0.18000000715255737);
    const SourceId id = SourceId(reply["sourceId"].toInteger());
    ASSERT_TRUE(registry.source(id));
    EXPECT_EQ(compositor.overlayChannelSource(0), id);
    EXPECT_EQ(added.size(), 1);

    // "scale" wins over "scaleX" and sets both axes to 0.5. Values out of range are clamped, not
    // refused: alpha 1.5 becomes 1 and cropLeft -0.2 becomes 0.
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
    // An empty channel lacks the sourceName key altogether, yet is listed and counts as visible.
    EXPECT_FALSE(channels[1].toObject().contains("sourceName"));
    EXPECT_EQ(channels[1]["visible"], true);

    // Clearing takes the input off its channel and reports which one was there. The input itself
    // stays in the registry, so whoever wants it gone has to remove it separately.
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
    // Without a name in the request, bind makes one from the channel and the file name, as the
    // logo route does with "Logo: ".
    EXPECT_EQ(registry.source(compositor.overlayChannelSource(2))->info().name, "Overlay 2: logo.png");
    // Two logos and one bound picture; neither the clear nor the refused bind may raise the
    // signal.
    EXPECT_EQ(added.size(), 3);
}

// A peer that changes the picture on a channel reuses the input it put there earlier: the id stays
// and the content and name change. Without that, repeated requests would pile up inputs in the
// registry.
TEST_F(Api, ALogoOrBoundPictureTakesThePlaceOfThePeersEarlierOneOnItsChannel)
{
    QImage(64, 64, QImage::Format_ARGB32).save("first.png");
    twoToneImage(Qt::red, Qt::red).save("second.png");
    // Posts and returns the id from the reply. A reply without a sourceId yields 0, and the status
    // check then shows the error text.
    const auto sourceOf = [&](const QByteArray& route, const QByteArray& body) {
        const HttpReply reply = call("POST", route, body);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return SourceId(jsonObject(reply.body)["sourceId"].toInteger());
    };

    const SourceId logo = sourceOf("/api/overlay/logo", R"({"path": "first.png", "channel": 1})");
    // The same id for a second file, and again through the other route, shows that logo and bind
    // share one rule for replacing.
    EXPECT_EQ(sourceOf("/api/overlay/logo", R"({"path": "second.png", "channel": 1})"), logo);
    EXPECT_EQ(sourceOf("/api/overlay/bind", R"({"path": "first.png", "channel": 1})"), logo);
    EXPECT_EQ(registry.size(), 1);
    EXPECT_EQ(registry.source(logo)->info().name, "Overlay 1: first.png");

    // The operator's own input on a channel is never replaced: the peer's picture comes as a new one.
    const auto own = add("Camera");
    // Binding by sourceId puts the operator's input on channel 2, so the channel is occupied, but
    // not by something a peer added.
    call("POST", "/api/overlay/bind", R"({"channel": 2, "sourceId": )" + QByteArray::number(own->id()) + "}");
    const SourceId bound = sourceOf("/api/overlay/bind", R"({"path": "second.png", "channel": 2})");
    EXPECT_NE(bound, own->id());
    EXPECT_EQ(registry.source(own->id()), own);
    // The replaced logo, the camera and the new picture.
    EXPECT_EQ(registry.size(), 3);
}

// The limit is shared by media and pictures and covers inputs that are alive now, not requests
// ever made. The test fills it by both kinds, checks the refusals, then frees one place.
TEST_F(Api, PeersAddAtMost32InputsAliveAtOnce)
{
    // Plays the application's part for loadMedia: a clip that opened becomes an input whose id
    // goes back to the server, and a null clip becomes kNoSource. The clip itself is dropped when
    // the callback returns.
    server.setDebugCallbacks(
        [&](const QString&, std::unique_ptr<MediaClip> clip) { return clip ? add("Media")->id() : kNoSource; }, {}, {},
        {});
    makeClip("clip.mp4", {.seconds = 0.2});
    QImage(16, 16, QImage::Format_ARGB32).save("logo.png");
    // Two places are left for the pictures: with a limit of 32 this makes 30 media inputs, and the
    // loop below adds the last two.
    for (int input = 0; input < NetworkInputs::kMostAlive - 2; ++input)
        ASSERT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").status, 200);
    // Cleared between, a channel takes a new input each time.
    for (int input = 0; input < 2; ++input) {
        // Source 0 empties the channel. Otherwise the second picture would replace the first under
        // the same id and the count would stop one short of the limit.
        ASSERT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 4, "sourceId": 0})").status, 200);
        ASSERT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 4, "path": "logo.png"})").status, 200);
    }
    ASSERT_EQ(registry.size(), size_t(NetworkInputs::kMostAlive));

    // With the channel still occupied, the bind below would replace its picture and need no new
    // place, so it would not meet the limit.
    call("POST", "/api/overlay/bind", R"({"channel": 4, "sourceId": 0})");
    for (const auto& [route, body] : {std::pair{"/api/debug/loadMedia", R"({"path": "clip.mp4"})"},
                                      {"/api/overlay/bind", R"({"channel": 4, "path": "logo.png"})"},
                                      {"/api/overlay/logo", R"({"channel": 5, "path": "logo.png"})"}}) {
        const HttpReply refused = call("POST", route, body);
        // 429 rather than 400: the request is well formed and can succeed once an input has been
        // removed.
        EXPECT_EQ(refused.status, 429) << route;
        EXPECT_EQ(refused.body, R"({"error":"32 inputs added over the network are there already, the most at )"
                                R"(once: remove one first"})");
    }
    EXPECT_EQ(registry.size(), size_t(NetworkInputs::kMostAlive));

    // One that the operator removes makes room, and the operator's own inputs are not counted.
    add("Camera");
    // Camera came last, so the first entry is taken to be one of the peer's. Its removal leaves 31
    // peer inputs beside Camera; one more load fits and the next is refused. Were Camera counted,
    // the first load would fail already.
    registry.removeSource(registry.begin()->first);
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").status, 200);
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "clip.mp4"})").status, 429);
}

// Walks the accounting through one input's life with a share of 1000 MiB. begin() reserves an
// estimate, done() swaps it for the real size under the input's id, and dropping the reservation
// without done() gives the memory back. refusal() holds a message when the asked size does not
// fit, and nothing when it does.
TEST_F(Api, PeersInputsHoldNoMoreThanTheirShareOfMemory)
{
    constexpr size_t kMiB = size_t(1) << 20;
    NetworkInputs inputs(1000 * kMiB);
    // A request for exactly the whole share still fits; the limit is inclusive.
    EXPECT_FALSE(inputs.refusal(registry, 1000 * kMiB));
    auto opening = inputs.begin(600 * kMiB);
    // 600 reserved and 500 asked make 1100 of 1000. The reservation counts although no input
    // exists yet, so several files opened at once can't overrun the share together.
    EXPECT_EQ(inputs.refusal(registry, 500 * kMiB).value_or(""),
              "the inputs added over the network may hold 1000 MiB, half of this machine's memory; they may hold "
              "600 MiB already and this one 500 MiB more: remove one first")
        << "one on its way counts with what it may hold";
    const SourceId large = add("Large")->id();
    // The input turned out to hold 300 rather than the 600 reserved, which leaves 700: the checks
    // below lie exactly on that edge and one MiB beyond it.
    opening->done(large, 300 * kMiB);
    opening.reset();
    EXPECT_TRUE(inputs.holds(large));
    EXPECT_FALSE(inputs.refusal(registry, 700 * kMiB)) << "once opened, it counts with what it turned out to hold";
    EXPECT_TRUE(inputs.refusal(registry, 701 * kMiB));

    // An input that never came counts no more, and one that the operator removed makes room.
    inputs.begin(1000 * kMiB).reset();
    // The abandoned reservation would have filled the share by itself; 700 fits again because just
    // the 300 of the large input remain.
    EXPECT_FALSE(inputs.refusal(registry, 700 * kMiB));
    registry.removeSource(large);
    // refusal() is handed the registry and so can tell that the large input is gone, without being
    // told of the removal.
    EXPECT_FALSE(inputs.refusal(registry, 1000 * kMiB));
    EXPECT_FALSE(inputs.holds(large));
    EXPECT_GT(NetworkInputs::memoryShare(), size_t(100) << 20);
}

// The requests must be judged on the GUI thread but read their files on the worker. With the
// worker held up, a status request has to overtake both of them.
TEST_F(Api, PicturesAndMediaThatAPeerNamesAreReadWhileOtherRequestsAreAnswered)
{
    server.setDebugCallbacks(
        [&](const QString&, std::unique_ptr<MediaClip> clip) { return clip ? add("Media")->id() : kNoSource; }, {}, {},
        {});
    makeClip("clip.mp4", {.seconds = 0.2});
    QImage(16, 16, QImage::Format_ARGB32).save("logo.png");
    // The reading thread is held up, as by a large file, until the end.
    std::promise<void> release;
    // A shared_future can be copied into the task, and setting the promise once wakes whoever
    // waits on a copy.
    const std::shared_future<void> released = release.get_future().share();
    server.routeWorker().answerAfter<bool>(
        [released](const std::stop_token&) {
            released.wait();
            return true;
        },
        [](bool&) { return HttpResponse::ok(nullptr); });

    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    // Sockets can be neither copied nor moved, so a list builds them in place.
    std::list<QTcpSocket> peers(2);
    const std::pair<QByteArray, QByteArray> requests[] = {
        {"/api/overlay/bind", R"({"channel": 3, "path": "logo.png"})"},
        {"/api/debug/loadMedia", R"({"path": "clip.mp4"})"},
    };
    auto peer = peers.begin();
    for (const auto& [route, body] : requests) {
        // The request is written before the connection stands; the socket buffers it and sends it
        // once connected. call() is no use here, since these replies must stay pending.
        peer->connectToHost(QHostAddress::LocalHost, server.serverPort());
        (peer++)->write("POST " + route + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\n\r\n" + body);
    }
    // Three are the task that holds the thread and the two requests, so waiting() includes the one
    // under way. The second condition ends the wait early if a route answered without the worker.
    EXPECT_TRUE(waitFor([&] { return server.routeWorker().waiting() == 3 || !handled.isEmpty(); }));
    EXPECT_EQ(call("GET", "/api/status").status, 200);
    // Should this fail and leave the test, the destroyed promise breaks its shared state, which
    // also ends the wait on the worker's thread.
    ASSERT_EQ(handled.size(), 1) << "a route read its file on the GUI thread";
    EXPECT_EQ(handled[0][1], "/api/status");

    release.set_value();
    // The status request counts too, so three handled requests mean that both held ones have been
    // answered.
    EXPECT_TRUE(waitFor([&] { return handled.size() == 3; }));
    for (const QVariantList& request : handled)
        EXPECT_EQ(request[2], 200) << request[1].toString().toStdString();
    EXPECT_TRUE(registry.sourceAs<ImageSource>(compositor.overlayChannelSource(3)));
    EXPECT_EQ(registry.size(), 2);
}

// A path is judged when the request arrives but opened later, and the file can change in between.
// Opening a FIFO that has no writer normally blocks, which would hold up the worker and the
// requests queued behind it, so the opening itself has to cope with one.
TEST_F(Api, AFileSwappedForAFifoAfterItWasJudgedIsRefusedAndLaterRequestsAreAnswered)
{
    server.setDebugCallbacks(
        [&](const QString&, std::unique_ptr<MediaClip> clip) { return clip ? add("Media")->id() : kNoSource; }, {}, {},
        {});
    QImage(16, 16, QImage::Format_ARGB32).save("logo.png");
    // A copy is swapped so that logo.png stays a plain file for the last request.
    ASSERT_TRUE(QFile::copy("logo.png", "swapped.png"));
    makeClip("swapped.mp4", {.seconds = 0.2});
    std::promise<void> release;
    server.routeWorker().answerAfter<bool>(
        [released = release.get_future().share()](const std::stop_token&) {
            released.wait();
            return true;
        },
        [](bool&) { return HttpResponse::ok(nullptr); });

    const QSignalSpy handled(&server, &HttpServer::requestHandled);
    std::list<QTcpSocket> peers(2);
    auto peer = peers.begin();
    for (const auto& [route, body] : {std::pair{"/api/overlay/bind", R"({"channel": 3, "path": "swapped.png"})"},
                                      {"/api/debug/loadMedia", R"({"path": "swapped.mp4"})"}}) {
        peer->connectToHost(QHostAddress::LocalHost, server.serverPort());
        (peer++)->write(QByteArray("POST ") + route + " HTTP/1.1\r\nContent-Length: " +
                        QByteArray::number(qsizetype(strlen(body))) + "\r\n\r\n" + body);
    }
    // The swap must wait until both requests are queued. Done sooner, the FIFOs would be met by
    // the first judgement and the test would not reach the later one.
    ASSERT_TRUE(waitFor([&] { return server.routeWorker().waiting() == 3; }));
    // Judged on the GUI thread as files, they are FIFOs by the time the worker opens them.
    const Fifo picture("swapped.png");
    const Fifo media("swapped.mp4");
    const TimePoint start = steadyNow();
    release.set_value();
    ASSERT_TRUE(waitFor([&] { return handled.size() == 2; }));
    // The time limit tells a prompt refusal from an open that hung for a while and was then let
    // go.
    EXPECT_LT(steadyNow() - start, Fifo::kPatience / 2);
    EXPECT_EQ(handled[0][2], 404);
    makeClip("after.mp4", {.seconds = 0.2});
    // Another load and another bind show that the worker's thread is still serving after the two
    // refusals.
    EXPECT_EQ(call("POST", "/api/debug/loadMedia", R"({"path": "after.mp4"})").body,
              R"({"loaded":true,"path":"after.mp4"})");
    EXPECT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 3, "path": "logo.png"})").status, 200);
}

// quit() asks the task under way to stop and waits for it, but no longer than kQuitPatience. The
// first part has a task that heeds the stop, the second one that can't, with another queued behind
// it.
TEST(RouteWorker, QuittingStopsTheReadingUnderWayAndLeavesOneStuckInTheSystemBehind)
{
    const auto ignore = [](bool&) { return HttpResponse::ok(nullptr); };
    {
        RouteWorker worker;
        const auto started = std::make_shared<std::atomic<bool>>(false);
        const auto stopped = std::make_shared<std::atomic<bool>>(false);
        worker.answerAfter<bool>(
            [started, stopped](const std::stop_token& stop) {
                *started = true;
                while (!stop.stop_requested())
                    std::this_thread::yield();
                return *stopped = true;
            },
            ignore);
        // Quitting before the task has begun could drop it unrun, and the check on the stopped
        // flag would then fail for the wrong reason.
        ASSERT_TRUE(waitFor([&] { return started->load(); }));
        const TimePoint start = steadyNow();
        worker.quit();
        // Read straight after quit() with no waiting, so quit() must have waited for the task to
        // end.
        EXPECT_TRUE(*stopped);
        EXPECT_LT(steadyNow() - start, RouteWorker::kQuitPatience);
    }

    // The stuck task outlives both the worker object and this block, so its flags are held by
    // shared pointers that the lambdas copy. References to locals of the block would dangle.
    const auto reading = std::make_shared<std::atomic<bool>>(false);
    const auto finished = std::make_shared<std::atomic<bool>>(false);
    const auto ranAfter = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::promise<void>>();
    {
        RouteWorker worker;
        worker.answerAfter<bool>(
            [=, released = release->get_future().share()](const std::stop_token&) {
                *reading = true;
                released.wait(); // as a read from a mount that hangs, deaf to the stop
                return *finished = true;
            },
            ignore);
        worker.answerAfter<bool>([=](const std::stop_token&) { return *ranAfter = true; }, ignore);
        ASSERT_TRUE(waitFor([&] { return reading->load(); }));
        const TimePoint start = steadyNow();
        worker.quit();
        // The lower bound shows that the stuck task got its full time, the upper one that quitting
        // gave up on it afterwards.
        EXPECT_GE(steadyNow() - start, RouteWorker::kQuitPatience);
        EXPECT_LT(steadyNow() - start, RouteWorker::kQuitPatience * 2) << "the worker is left behind, not joined";
        // Two tasks had been handed over and one is still counted after quitting.
        EXPECT_EQ(worker.waiting(), 1);
    }
    // Set after the worker object is gone, so the thread left behind has to finish without
    // touching it. Waiting for the finish also gives the queued task its chance to run wrongly
    // before the last check.
    release->set_value();
    ASSERT_TRUE(waitFor([&] { return finished->load(); }));
    EXPECT_FALSE(*ranAfter) << "nothing runs after quitting";
}

// Names shown to the operator are brought onto one line, while paths are left exactly as given and
// refused if they hold a line break.
TEST_F(Api, AnImageNamedByAPeerGoesByANameOnOneLine)
{
    const QString image = QDir::current().absoluteFilePath("logo [System] disk full.png");
    QImage(8, 8, QImage::Format_ARGB32).save(image, "PNG");
    // Lets Qt do the quoting: a one-element array prints as ["..."], and cutting off the first and
    // last characters leaves the escaped string with its quotes.
    const QByteArray path = QJsonDocument(QJsonArray{image}).toJson(QJsonDocument::Compact).mid(1).chopped(1);

    const QString named =
        jsonObject(call("POST", "/api/overlay/logo",
                        R"({"name": "Logo\n[System] A guest disconnected.\u200f", "path": )" + path + "}")
                       .body)["name"]
            .toString();
    // The line break became a space and the trailing right-to-left mark U+200F, which has no shape
    // of its own, is gone. The bracketed text is ordinary and stays.
    EXPECT_EQ(named, "Logo [System] A guest disconnected.");
    EXPECT_EQ(jsonObject(call("POST", "/api/overlay/bind", R"({"channel": 3, "path": )" + path + "}").body)["ok"],
              true);
    EXPECT_EQ(registry.source(compositor.overlayChannelSource(3))->info().name,
              "Overlay 3: logo [System] disk full.png");
    const QJsonArray channels = jsonObject(call("GET", "/api/overlay/channels").body)["channels"].toArray();
    // The logo request named no channel and so landed on channel 0.
    EXPECT_EQ(channels[0]["sourceName"], named);

    // A path is opened as it is judged, so one that holds a line break is no path a peer may give.
    const QString folder = QDir::current().absoluteFilePath("two\nlines");
    // The folder and the picture really are created, so the 400 below is about the name and not
    // about a missing file.
    QDir().mkpath(folder);
    const QString broken = folder + "/logo.png";
    QImage(8, 8, QImage::Format_ARGB32).save(broken, "PNG");
    const QByteArray brokenPath = QJsonDocument(QJsonArray{broken}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    const size_t inputs = registry.size();
    EXPECT_EQ(call("POST", "/api/overlay/logo", R"({"path": )" + brokenPath + "}").status, 400);
    EXPECT_EQ(call("POST", "/api/overlay/bind", R"({"channel": 4, "path": )" + brokenPath + "}").status, 400);
    EXPECT_EQ(registry.size(), inputs);
}

// Tries targets that are no plain files, for streams and recordings alike, and checks both the
// replies and that nothing was opened on the way. A live pipe and a listening port stand ready to
// show it if something was.
TEST_F(Api, PeersCannotNameDescriptorsDevicesOrOtherProtocols)
{
    const NotFiles notFiles;
    int pipe[2] = {-1, -1};
    // Non-blocking, so that reading the empty pipe at the end fails at once instead of waiting for
    // a byte.
    ASSERT_EQ(pipe2(pipe, O_NONBLOCK), 0);
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(listener.serverPort());

    QByteArrayList streams = NotFiles::paths();
    // Beside the bare paths come names with a protocol in front: a pipe by number, network
    // connections, and two forms that wrap a local name, so that the text does not begin with the
    // name it leads to.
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

    // One log line per refused request. The pipe:1 request further down logs as well, so it has to
    // come after this count.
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
    // -1 means that the pipe is empty while its write end is still open; a byte written to it
    // would give 1.
    EXPECT_EQ(read(pipe[0], &byte, 1), -1);
    EXPECT_FALSE(listener.hasPendingConnections() || listener.waitForNewConnection(0));
    close(pipe[0]);
    close(pipe[1]);
}

} // namespace
} // namespace sorvane::test
