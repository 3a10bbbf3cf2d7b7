// A request as the HTTP port receives it: framing, then the server's own routes over engine objects that never draw
// (two colour inputs, a sound engine that is not started, no outputs, no recorder), and a route that reads its body in
// every way that routes do, judging a stream address and a recording path as the output routes do. The same bytes
// then go over a real loopback connection in two pieces, to a server whose deadline is a millisecond and which takes
// one connection at a time, with a second connection for odd sizes: each ends answered, refused or dropped, and none
// is kept.

#include "audio/AudioEngine.h"
#include "core/OutputTarget.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "remote/HttpServer.h"
#include "remote/JsonBody.h"
#include "remote/RequestReader.h"
#include "sources/ColorSource.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace sorvane;

namespace {

constexpr char kBodyPath[] = "/fuzz/body";

HttpResponse readEveryWay(const HttpRequest& request)
{
    const JsonBody body = JsonBody::parse(request.body);
    Json reply = {
        {"text", body.text("name", "")}, {"flag", body.flag("enabled", false)}, {"integer", body.integer("index", 0)}};
    if (const auto value = body.requiredFloat("value"))
        reply["value"] = *value;
    if (const auto value = body.requiredUnsigned("id"))
        reply["id"] = *value;
    if (const auto refusal = outputTarget::streamRefusal(QString::fromStdString(body.text("url", "")), ".flv"))
        reply["stream"] = refusal->toStdString();
    if (const auto refusal = outputTarget::recordingRefusal(QString::fromStdString(body.text("path", "")), ".mkv"))
        reply["recording"] = refusal->toStdString();
    reply["protocols"] = outputTarget::ffmpegProtocols(body.text("url", ""));
    if (const auto value = body.requiredInt("channel"))
        reply["channel"] = *value;
    return HttpResponse::ok(reply);
}

struct Api {
    SourceRegistry registry;
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SceneCompositor compositor{backend, memory, registry};
    AudioEngine audio{&registry};
    HttpServer server;

    Api()
    {
        for (const QColor color : {QColor(Qt::red), QColor(Qt::blue)}) {
            const SourceId id = registry.nextId();
            registry.addSource(id, std::make_shared<ColorSource>(id, "Colour", 64, 36, color));
            audio.addSource(id);
        }
        server.setEngines(&registry, &audio, nullptr, nullptr, &compositor);
        server.addRoute("POST", kBodyPath, readEveryWay);
        server.setRequestDeadline(std::chrono::milliseconds(1));
        server.setConnectionLimits({.total = 1, .perPeer = 1, .loopbackReserve = 1});
        if (!server.start(0))
            std::abort();
    }

    template <typename Condition>
    void waitFor(Condition done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    void overSocket(const QByteArray& received, bool twice)
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        const qsizetype half = received.size() / 2;
        client.write(received.left(half));
        client.flush();
        QCoreApplication::processEvents();
        client.write(received.mid(half));
        if (twice) {
            QTcpSocket second; // Refused while the first is open, answered once it has gone.
            second.connectToHost(QHostAddress::LocalHost, server.serverPort());
            second.write(received);
            waitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; });
        }
        waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; });
        waitFor([&] { return server.openConnections() == 0; });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Api api;
    const QByteArray received(reinterpret_cast<const char*>(data), qsizetype(size));
    HttpRequest request;
    const bool complete = RequestReader::read(received, request) == RequestReader::Result::Complete;
    api.overSocket(received, size % 2 == 1);
    if (!complete)
        return 0;
    api.server.dispatch(request).toBytes();
    request.method = "POST";
    request.path = kBodyPath;
    api.server.dispatch(request).toBytes();
    // A picture or a file that a route reads is read by the time the next input comes, and before the process ends.
    api.waitFor([] { return api.server.routeWorker().waiting() == 0; });
    return 0;
}
