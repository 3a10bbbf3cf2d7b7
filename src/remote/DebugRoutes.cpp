#include "remote/DebugRoutes.h"

#include "core/Files.h"
#include "core/Logger.h"
#include "engine/SourceRegistry.h"
#include "remote/JsonBody.h"
#include "remote/NetworkInputs.h"
#include "remote/RouteWorker.h"
#include "sources/media/MediaBudget.h"
#include "sources/media/MediaClip.h"

#include <QFileInfo>

namespace sorvane {
namespace {

HttpResponse loadMedia(const ApiContext& api, const HttpRequest& request)
{
    const JsonBody body = JsonBody::parse(request.body);
    if (!body.find("path"))
        return HttpResponse::error(400, "Missing 'path'");
    const std::string path = body.target("path", "");
    if (path.empty())
        return HttpResponse::error(400, "'path' must not be empty");
    const auto answer = [path](bool loaded) {
        Logger::get()->info("HttpServer: /api/debug/loadMedia '{}' -> ok={}", path, loaded);
        return HttpResponse::ok({{"loaded", loaded}, {"path", path}});
    };
    // Only a regular file is opened: a FIFO or a device could hold the reading thread for good.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        Logger::get()->warn("debug/loadMedia: file does not exist: {}", path);
        return answer(false);
    }
    // Until the file is opened, its pictures could be of any size.
    if (api.registry) {
        if (std::optional<std::string> refusal = api.networkInputs->refusal(*api.registry, mediaBudget::kInputBytes))
            return HttpResponse::error(429, *refusal);
    }

    // Opening probes the file, which takes a while for a large one: the GUI thread only adds what was opened.
    return api.worker->answerAfter<std::unique_ptr<MediaClip>>(
        [path](const std::stop_token& stop) -> std::unique_ptr<MediaClip> {
            // Judged again as it is opened, and read as it was judged: the path may name a FIFO by now, which would
            // hold the worker for good.
            FileDescriptor file = openRegularFile(QString::fromStdString(path));
            return file ? MediaClip::open(std::move(file), path, stop) : nullptr;
        },
        [&api, path, answer,
         addition = api.networkInputs->begin(mediaBudget::kInputBytes)](std::unique_ptr<MediaClip>& clip) {
            const size_t bytes = clip ? mediaBudget::inputBytes(clip->size()) : 0;
            const SourceId added = clip ? api.loadMedia(QString::fromStdString(path), std::move(clip)) : kNoSource;
            addition->done(added, bytes);
            return answer(added != kNoSource);
        });
}

HttpResponse take(const ApiContext& api, const HttpRequest&)
{
    api.take();
    Logger::get()->info("HttpServer: /api/debug/take executed");
    return HttpResponse::ok({{"taken", true}});
}

HttpResponse startStream(const ApiContext& api, const HttpRequest&)
{
    const bool started = api.startStream();
    Logger::get()->info("HttpServer: /api/debug/startStream -> ok={}", started);
    return HttpResponse::ok({{"started", started}});
}

HttpResponse stopStream(const ApiContext& api, const HttpRequest&)
{
    api.stopStream();
    Logger::get()->info("HttpServer: /api/debug/stopStream executed");
    return HttpResponse::ok({{"stopped", true}});
}

template <typename Hook>
HttpHandler through(const ApiContext& api, const Hook ApiContext::*hook, const char* missing,
                    HttpResponse (*route)(const ApiContext&, const HttpRequest&))
{
    return [&api, hook, missing, route](const HttpRequest& request) {
        if (!(api.*hook))
            return HttpResponse::error(503, missing);
        return route(api, request);
    };
}

} // namespace

std::vector<HttpRoute> debugRoutes(const ApiContext& api)
{
    return {
        {"POST", "/api/debug/loadMedia",
         through(api, &ApiContext::loadMedia, "debug loadMedia callback not installed", loadMedia)},
        {"POST", "/api/debug/take", through(api, &ApiContext::take, "debug take callback not installed", take)},
        {"POST", "/api/debug/startStream",
         through(api, &ApiContext::startStream, "debug startStream callback not installed", startStream)},
        {"POST", "/api/debug/stopStream",
         through(api, &ApiContext::stopStream, "debug stopStream callback not installed", stopStream)},
    };
}

} // namespace sorvane
