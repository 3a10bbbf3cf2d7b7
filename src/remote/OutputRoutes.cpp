#include "remote/OutputRoutes.h"

#include "audio/AudioEngine.h"
#include "core/Decibels.h"
#include "core/Logger.h"
#include "core/OutputTarget.h"
#include "core/Secrets.h"
#include "engine/SourceRegistry.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "remote/JsonBody.h"
#include "remote/LevelsJson.h"

#include <algorithm>

namespace sorvane {
namespace {

/// Whether a peer may send an output to @p target; the log says why not.
bool isAllowed(const char* what, const std::string& target, const std::optional<QString>& refusal)
{
    if (refusal)
        Logger::get()->warn("HttpServer: {} to '{}' refused: {}", what, maskSecrets(QString::fromStdString(target)),
                            maskSecrets(*refusal));
    return !refusal;
}

template <typename Route>
HttpHandler needing(const void* engine, const char* missing, Route route)
{
    return [engine, missing, route](const HttpRequest& request) {
        if (!engine)
            return HttpResponse::error(500, missing);
        return route(JsonBody::parse(request.body));
    };
}

StreamConfig streamConfig(const JsonBody& body, const std::string& url)
{
    StreamConfig config{.protocol = StreamConfig::Protocol::Rtmp, .url = url};
    config.encoder = {
        .width = body.integer("width", 1920),
        .height = body.integer("height", 1080),
        .fps = body.integer("fps", 60),
        .bitrateKbps = body.integer("bitrate", 4500),
    };
    config.reconnectAttempts = 10;
    config.reconnectBaseDelayMs = 2000;
    return config;
}

HttpResponse startStream(OutputManager& outputs, const JsonBody& body)
{
    const std::string name = body.text("name", "default");
    const std::string url = body.text("url", "");
    if (!url.empty()) {
        const StreamConfig config = streamConfig(body, url);
        if (!isAllowed("stream", url, outputTarget::streamRefusal(QString::fromStdString(url), ".flv")))
            return HttpResponse::ok({{"name", name}, {"started", false}});
        outputs.removeOutput(name);
        outputs.addOutput(name, config);
    }
    outputs.startOutput(name);
    const std::vector<std::string> running = outputs.outputStatuses();
    const bool live = std::ranges::find(running, name) != running.end();
    Logger::get()->info("HttpServer: stream '{}' start -> live={}", name, live);
    return HttpResponse::ok({{"name", name}, {"started", live}});
}

HttpResponse startRecording(RecordingEngine& recording, const JsonBody& body)
{
    const std::string path = body.text("path", "output.mkv");
    const QString target = QString::fromStdString(path);
    bool started = false;
    if (isAllowed("recording", path, outputTarget::recordingRefusal(target, ".mkv"))) {
        RecordingConfig config{.outputPath = outputTarget::withoutFileScheme(target).toStdString(), .container = "mkv"};
        config.encoder.bitrateKbps = 6000;
        started = recording.startRecording(config);
    }
    return HttpResponse::ok({{"path", path}, {"started", started}});
}

HttpResponse setVolume(AudioEngine& audio, const SourceRegistry* registry, const JsonBody& body)
{
    const std::optional<uint32_t> sourceId = body.requiredUnsigned("sourceId");
    const std::optional<float> db = body.requiredFloat("dB");
    if (!sourceId || !db)
        return HttpResponse::error(400, "Missing 'sourceId' or 'dB'");
    if (!isOutsideLevel(*db))
        return HttpResponse::error(400, "'dB' must be a number no louder than +24");
    // The web remote's master fader sends 0, which names no input either: it sets nothing, and is told so.
    if (!registry || !registry->source(*sourceId))
        return HttpResponse::error(404, "sourceId not found: " + std::to_string(*sourceId));
    audio.setVolumeDb(*sourceId, *db);
    return HttpResponse::ok({{"dB", *db}, {"sourceId", *sourceId}});
}

} // namespace

std::vector<HttpRoute> outputRoutes(const ApiContext& api)
{
    constexpr char kNoOutputs[] = "OutputManager not available";
    constexpr char kNoRecording[] = "RecordingEngine not available";
    constexpr char kNoAudio[] = "AudioEngine not available";
    OutputManager* outputs = api.outputs;
    RecordingEngine* recording = api.recording;
    AudioEngine* audio = api.audio;
    const SourceRegistry* registry = api.registry;

    return {
        {"POST", "/api/stream/start",
         needing(outputs, kNoOutputs, [outputs](const JsonBody& body) { return startStream(*outputs, body); })},
        {"POST", "/api/stream/stop",
         needing(outputs, kNoOutputs,
                 [outputs](const JsonBody& body) {
                     const std::string name = body.text("name", "default");
                     outputs->stopOutput(name);
                     return HttpResponse::ok({{"name", name}, {"stopped", true}});
                 })},
        {"POST", "/api/record/start",
         needing(recording, kNoRecording,
                 [recording](const JsonBody& body) { return startRecording(*recording, body); })},
        {"POST", "/api/record/stop",
         needing(recording, kNoRecording,
                 [recording](const JsonBody&) {
                     recording->stopRecording();
                     return HttpResponse::ok({{"stopped", true}});
                 })},
        {"POST", "/api/audio/volume",
         needing(audio, kNoAudio,
                 [audio, registry](const JsonBody& body) { return setVolume(*audio, registry, body); })},
        {"GET", "/api/audio/levels",
         needing(audio, kNoAudio,
                 [audio](const JsonBody&) { return HttpResponse::ok(levelsToJson(audio->levels())); })},
        {"POST", "/api/vcam/start",
         needing(
             outputs, kNoOutputs,
             [outputs](const JsonBody& body) {
                 const int width = body.integer("width", 1920);
                 const int height = body.integer("height", 1080);
                 const int fps = body.integer("fps", 30);
                 const bool started = outputs->startVirtualCamera(width, height, fps);
                 return HttpResponse::ok({{"fps", fps}, {"height", height}, {"started", started}, {"width", width}});
             })},
        {"POST", "/api/vcam/stop",
         needing(outputs, kNoOutputs,
                 [outputs](const JsonBody&) {
                     outputs->stopVirtualCamera();
                     return HttpResponse::ok({{"stopped", true}});
                 })},
    };
}

} // namespace sorvane
