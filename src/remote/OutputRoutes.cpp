/*
 * Builds the table of HTTP routes that drive stream outputs, the recording, the virtual camera,
 * input volumes and level meters. A request first passes needing(), which answers 500 if the
 * engine it drives is absent, and then reaches its route with the body parsed. Routes that start
 * something check what the peer sent before they touch an engine, so a refused request leaves
 * running outputs as they were. Numbers are checked and read through the same rule tables. The
 * handlers keep plain pointers to the engines, which must outlive them.
 */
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
#include <optional>
#include <span>
#include <string_view>

namespace sorvane {
namespace {

/// A number that a peer may give an output, and the bounds within which an encoder and a viewer can use it.
struct NumberRule {
    const char* key;
    // Used by both numbersRefusal() and number(), so the value that was checked is the value that
    // is used.
    int fallback;
    // Both bounds are inclusive: a width of 4096 passes and one of 4098 does not.
    int lowest;
    int highest;
    bool even = false; ///< The encoder halves the picture's colour in both directions.
};

constexpr int kLargestSide = 4096;
constexpr NumberRule kWidth{.key = "width", .fallback = 1920, .lowest = 16, .highest = kLargestSide, .even = true};
constexpr NumberRule kHeight{.key = "height", .fallback = 1080, .lowest = 16, .highest = kLargestSide, .even = true};
// number() looks up its keys here and numbersRefusal() walks the entries in order, so a setting
// that streamConfig() reads must have an entry.
constexpr NumberRule kStreamNumbers[] = {
    kWidth,
    kHeight,
    {.key = "fps", .fallback = 60, .lowest = 1, .highest = 240},
    {.key = "bitrate", .fallback = 4500, .lowest = 1, .highest = 100'000},
};
// The camera shares the size rules with streams but falls back to 30 frames a second instead of
// 60, and has no bitrate because startVirtualCamera() takes none.
constexpr NumberRule kCameraNumbers[] = {kWidth, kHeight, {.key = "fps", .fallback = 30, .lowest = 1, .highest = 240}};

// Finds the rule by comparing the text of the key. The key must be in the table, since the search
// result is dereferenced unchecked. The range is not tested here: callers run numbersRefusal() on
// the same table first.
int number(const JsonBody& body, std::span<const NumberRule> rules, std::string_view key)
{
    const NumberRule& rule = *std::ranges::find(rules, key, &NumberRule::key);
    return body.integer(rule.key, rule.fallback);
}

/// The reply that refuses the first of @p rules that @p body breaks.
std::optional<HttpResponse> numbersRefusal(const JsonBody& body, std::span<const NumberRule> rules)
{
    for (const NumberRule& rule : rules) {
        const int value = body.integer(rule.key, rule.fallback);
        // An odd width such as 1921 lies within 16 to 4096 but fails the even test, so it is
        // refused with "'width' must be an even number from 16 to 4096". An fps of 59 passes, as
        // its rule does not ask for even numbers.
        if (value >= rule.lowest && value <= rule.highest && (!rule.even || value % 2 == 0))
            continue;
        return HttpResponse::error(400, fmt::format("'{}' must be {} from {} to {}", rule.key,
                                                    rule.even ? "an even number" : "a whole number", rule.lowest,
                                                    rule.highest));
    }
    return std::nullopt;
}

/// The reply that refuses a peer's output to @p target, which the log also gives.
std::optional<HttpResponse> targetRefusal(const char* what, const std::string& target,
                                          const std::optional<QString>& refusal)
{
    if (!refusal)
        return std::nullopt;
    // A stream URL can carry a key, and the refusal may quote the target, so both are masked
    // before they are logged, and the refusal again before it goes into the reply.
    Logger::get()->warn("HttpServer: {} to '{}' refused: {}", what, maskSecrets(QString::fromStdString(target)),
                        maskSecrets(*refusal));
    return HttpResponse::error(400, maskSecrets(*refusal).toStdString());
}

// Wraps a route so that it runs only with its engine present. The pointer is tested at each
// request, but it is the one captured when the table was built. The parsed body is a temporary
// that ends with the call, so a route that answers later must copy what it still needs.
template <typename Route>
HttpHandler needing(const void* engine, const char* missing, Route route)
{
    return [engine, missing, route](const HttpRequest& request) {
        if (!engine)
            return HttpResponse::error(500, missing);
        return route(JsonBody::parse(request.body));
    };
}

// Expects a body that numbersRefusal() has passed with kStreamNumbers, and a URL that
// targetRefusal() has passed. The protocol and the reconnect settings are fixed here and are not
// read from the request.
StreamConfig streamConfig(const JsonBody& body, const std::string& url)
{
    StreamConfig config{.protocol = StreamConfig::Protocol::Rtmp, .url = url};
    config.encoder = {
        .width = number(body, kStreamNumbers, "width"),
        .height = number(body, kStreamNumbers, "height"),
        .fps = number(body, kStreamNumbers, "fps"),
        .bitrateKbps = number(body, kStreamNumbers, "bitrate"),
    };
    config.reconnectAttempts = 10;
    config.reconnectBaseDelayMs = 2000;
    return config;
}

// Reached before anything is removed or started, so the peer can stop an output and send the same
// request again.
HttpResponse tooManyStreams(const std::string& name)
{
    Logger::get()->warn("HttpServer: stream '{}' refused: {} stream outputs are busy", name,
                        OutputManager::kMostBusyOutputs);
    return HttpResponse::error(429, fmt::format("{} stream outputs are connecting, running or closing, the most "
                                                "that may at once: stop one first",
                                                OutputManager::kMostBusyOutputs));
}

// With a "url", the output of that name is replaced by a new one; without, the existing output is
// started again with the settings it has. The order matters: numbers, target and the busy limit
// are all checked before removeOutput(), so a bad request cannot end a stream that is live.
HttpResponse startStream(OutputManager& outputs, const JsonBody& body)
{
    using State = StreamOutput::State;
    const std::string name = body.target("name", "default");
    const std::string url = body.target("url", "");
    // Without a URL the numbers in the body are neither checked nor used, because no new
    // configuration is built.
    const bool replaces = !url.empty();
    if (replaces) {
        if (std::optional<HttpResponse> refusal = numbersRefusal(body, kStreamNumbers))
            return *refusal;
        if (std::optional<HttpResponse> refusal =
                targetRefusal("stream", url, outputTarget::streamRefusal(QString::fromStdString(url), ".flv")))
            return *refusal;
    }
    // The one that a new one replaces holds its encoder until it has closed.
    if ((replaces || outputs.outputState(name) == State::Idle) &&
        outputs.busyOutputs() >= OutputManager::kMostBusyOutputs)
        return tooManyStreams(name);
    // The old output must go before the new one is added under the same name.
    if (replaces) {
        outputs.removeOutput(name);
        outputs.addOutput(name, streamConfig(body, url));
    }
    // Starting only begins the connection; its outcome is read later from outputState().
    outputs.startOutput(name);
    // The answer waits for the connection, but nothing else does.
    return HttpResponse::once([&outputs, name]() -> std::optional<HttpResponse> {
        const State state = outputs.outputState(name);
        if (state == State::Connecting)
            return std::nullopt;
        // Any state other than Running, once connecting is over, is reported as "started": false
        // in an ordinary ok reply, so the peer must read the field and not just the status.
        const bool live = state == State::Running;
        Logger::get()->info("HttpServer: stream '{}' start -> live={}", name, live);
        return HttpResponse::ok({{"name", name}, {"started", live}});
    });
}

// The path is checked as the peer wrote it, and the reply repeats it in that form, while the
// recorder gets it without a file scheme. The container agrees with the ".mkv" given to the check.
// A recorder that does not start is told by "started": false, not by an error status.
HttpResponse startRecording(RecordingEngine& recording, const JsonBody& body)
{
    const std::string path = body.target("path", "output.mkv");
    const QString target = QString::fromStdString(path);
    if (std::optional<HttpResponse> refusal =
            targetRefusal("recording", path, outputTarget::recordingRefusal(target, ".mkv")))
        return *refusal;
    RecordingConfig config{.outputPath = outputTarget::withoutFileScheme(target).toStdString(), .container = "mkv"};
    config.encoder.bitrateKbps = 6000;
    const bool started = recording.startRecording(config);
    return HttpResponse::ok({{"path", path}, {"started", started}});
}

// The checks run from the request to the engine: a missing value or a level out of bounds gives
// 400, an unknown input 404. Only then is the volume set.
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
    // The engine gets the level as sent; only the reply raises it to kSilenceDb.
    audio.setVolumeDb(*sourceId, *db);
    // Silence is told as the lowest level a meter shows: JSON has no minus infinity.
    return HttpResponse::ok({{"dB", std::max(*db, kSilenceDb)}, {"sourceId", *sourceId}});
}

} // namespace

std::vector<HttpRoute> outputRoutes(const ApiContext& api)
{
    constexpr char kNoOutputs[] = "OutputManager not available";
    constexpr char kNoRecording[] = "RecordingEngine not available";
    constexpr char kNoAudio[] = "AudioEngine not available";
    // The pointers are copied when the table is built, so the context must be filled in before
    // this function is called: an engine set in it later would still be answered as not available.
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
                     const std::string name = body.target("name", "default");
                     // An unknown name gets a 404 instead of a reply that claims a stop.
                     if (!outputs->hasOutput(name))
                         return HttpResponse::error(404, "No stream output is called '" + name + "'");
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
                 // Checked before the three reads below, which take the same fallbacks: an empty
                 // request asks for 1920 by 1080 at 30.
                 if (std::optional<HttpResponse> refusal = numbersRefusal(body, kCameraNumbers))
                     return *refusal;
                 const int width = number(body, kCameraNumbers, "width");
                 const int height = number(body, kCameraNumbers, "height");
                 const int fps = number(body, kCameraNumbers, "fps");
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
