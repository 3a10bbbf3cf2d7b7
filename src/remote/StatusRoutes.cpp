/*
 * Answers the status routes with JSON built from the parts that ApiContext points to, each of
 * which may be null and then yields false, zero or an empty list. The command routes work from the
 * request body alone: they check it, log it and echo it back. statusRoutes() ties both kinds to
 * their paths, wrapping the reading ones so that they receive the context.
 */
#include "remote/StatusRoutes.h"

#include "core/Logger.h"
#include "engine/SourceRegistry.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "remote/JsonBody.h"
#include "remote/Thumbnail.h"

namespace sorvane {
namespace {

HttpResponse status(const ApiContext& api)
{
    // One call supplies the frames, the drops and the failure, so the three describe the same
    // moment. Without a recording engine they take the values of an empty TakeCount.
    const RecordingEngine::TakeCount take = api.recording ? api.recording->mainTake() : RecordingEngine::TakeCount{};
    Json reply = {
        {"recording", api.recording && api.recording->isRecording()},
        {"recordingDroppedFrames", take.dropped},
        {"recordingFailure", take.failure},
        {"recordingFinishing", api.recording && api.recording->isFinishing()},
        {"recordingFrames", take.frames},
        {"sourceCount", api.registry ? int32_t(api.registry->size()) : 0},
        {"streaming", api.outputs && api.outputs->hasActiveOutputs()},
        {"virtualCamera", api.outputs && api.outputs->isVirtualCameraRunning()},
    };
    // Without outputs the key is left out altogether, while "streaming" is still there and false.
    if (api.outputs)
        reply["activeStreams"] = api.outputs->outputStatuses();
    return HttpResponse::ok(reply);
}

HttpResponse scenes(const ApiContext& api)
{
    Json list = Json::array();
    if (api.compositor) {
        list.push_back({{"id", 1}, {"isProgram", true}, {"name", "Program"}});
        list.push_back({{"id", 2}, {"isProgram", false}, {"name", "Preview"}});
    }
    return HttpResponse::ok(list);
}

// The tally marks fixed places of the list: the first input is on preview, the second on program.
HttpResponse tally(const ApiContext& api)
{
    // No index equals -1, so without a compositor no input is marked as program. With one and
    // three sources, the flags read preview, program, neither.
    const int programIndex = api.compositor ? 1 : -1;
    Json inputs = Json::array();
    if (api.registry) {
        int index = 0;
        for (const std::shared_ptr<ISource>& source : api.registry->listedSources()) {
            inputs.push_back(
                {{"id", source->id()}, {"index", index}, {"preview", index == 0}, {"program", index == programIndex}});
            ++index;
        }
    }
    return HttpResponse::ok({{"inputs", std::move(inputs)}, {"previewIndex", 0}, {"programIndex", programIndex}});
}

// Only the thumbnail is guarded. An exception from info() or state() leaves through inputs() and
// fails the whole request.
Json describeInput(ISource& source, int index)
{
    const SourceInfo info = source.info();
    const SourceState state = source.state();
    QByteArray thumbnail;
    try {
        // A source without a frame gives an empty thumbnail; the key is in the reply either way.
        if (const FramePtr frame = source.acquireFrame())
            thumbnail = thumbnailBase64(*frame);
    } catch (...) {
        thumbnail.clear(); // An input without a thumbnail is still listed.
    }
    // The state goes out as the number of its enumerator, so reordering SourceState would change
    // what clients read.
    return {
        {"fps", info.fps},
        {"height", info.height},
        {"id", info.id},
        {"index", index},
        {"name", info.name},
        {"state", int(state)},
        {"thumbnail", thumbnail.toStdString()},
        {"width", info.width},
    };
}

HttpResponse inputs(const ApiContext& api)
{
    Json list = Json::array();
    if (api.registry) {
        int index = 0;
        // The index is the place in listedSources(), as in tally(), so the two replies can be
        // matched while that list stays the same.
        for (const std::shared_ptr<ISource>& source : api.registry->listedSources())
            list.push_back(describeInput(*source, index++));
    }
    return HttpResponse::ok({{"inputs", std::move(list)}});
}

HttpResponse switchScene(const HttpRequest& request)
{
    // The id is only required to be there; it is not compared with those that scenes() lists.
    const std::optional<int32_t> sceneId = JsonBody::parse(request.body).requiredInt("sceneId");
    if (!sceneId)
        return HttpResponse::error(400, "Missing 'sceneId'");
    Logger::get()->info("HttpServer: scene switch requested -> sceneId={}", *sceneId);
    return HttpResponse::ok({{"sceneId", *sceneId}, {"switched", true}});
}

HttpResponse transition(const HttpRequest& request)
{
    const JsonBody body = JsonBody::parse(request.body);
    // Only a missing body is refused. Keys left out take their defaults: a body with just the type
    // "fade" is answered with "fade" and 500 ms.
    if (body.isNull())
        return HttpResponse::error(400, "Missing JSON body");
    const std::string type = body.text("type", "cut");
    const int durationMs = body.integer("durationMs", 500);
    Logger::get()->info("HttpServer: transition requested type={} durationMs={}", type, durationMs);
    return HttpResponse::ok({{"durationMs", durationMs}, {"triggered", true}, {"type", type}});
}

HttpResponse inputGo(const HttpRequest& request)
{
    const JsonBody body = JsonBody::parse(request.body);
    // The index is required but not checked against the listed sources, while a missing action
    // becomes "preview".
    const std::optional<int32_t> inputIndex = body.requiredInt("inputIndex");
    if (!inputIndex)
        return HttpResponse::error(400, "Missing 'inputIndex'");
    const std::string action = body.text("action", "preview");
    Logger::get()->info("HttpServer: input/go -> inputIndex={} action={}", *inputIndex, action);
    return HttpResponse::ok({{"action", action}, {"inputIndex", *inputIndex}, {"queued", true}});
}

} // namespace

std::vector<HttpRoute> statusRoutes(const ApiContext& api)
{
    // Turns a function of the context into a handler that ignores its request. The context is held
    // by reference and read at each request, so it must outlive the routes, and a pointer changed
    // in it later takes effect.
    const auto reading = [&api](HttpResponse (*route)(const ApiContext&)) {
        return [&api, route](const HttpRequest&) { return route(api); };
    };
    return {
        {"GET", "/api/status", reading(status)},    {"GET", "/api/scenes", reading(scenes)},
        {"POST", "/api/scene/switch", switchScene}, {"POST", "/api/transition", transition},
        {"GET", "/api/inputs", reading(inputs)},    {"POST", "/api/input/go", inputGo},
        {"GET", "/api/tally", reading(tally)},
    };
}

} // namespace sorvane
