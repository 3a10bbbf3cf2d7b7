/*
 * Serves the overlay channels over HTTP by reading and changing the compositor's channel state.
 * Each request passes needing(), which tests the engines at that moment and answers 503 if one is
 * absent, and then a route that validates the whole request before it changes a channel. Routes
 * that take a picture file go through withImage(), which loads it on a worker and only afterwards
 * registers it and binds it to the channel. Transforms cross between JSON and LayerTransform
 * through one key table, used in both directions. The handlers refer to the ApiContext itself, so
 * it must outlive them and their pending answers.
 */
#include "remote/OverlayRoutes.h"

#include "core/Logger.h"
#include "core/OutsideText.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "remote/JsonBody.h"
#include "remote/NetworkInputs.h"
#include "remote/RouteWorker.h"
#include "sources/ImageSource.h"

#include <QFileInfo>

#include <cmath>
#include <functional>

namespace sorvane {
namespace {

constexpr char kNoCompositor[] = "compositor not available";
constexpr char kNoEngine[] = "engine not available";
// Each picture counts as 1920 * 1080 * 4 * 2 = 16,588,800 bytes against the network bound,
// whatever the size of its file.
constexpr QSize kImageFrame{1920, 1080};
/// What a picture input holds: its picture, fitted to kImageFrame, and its texture.
constexpr size_t kImageBytes = size_t(kImageFrame.width()) * size_t(kImageFrame.height()) * 4 * 2;

struct TransformKey {
    const char* key;
    // Null for "scale", which stands for two fields at once: transformFromJson() then writes both
    // scales, and transformToJson() leaves the key out.
    float LayerTransform::*field;
};

// The order is a rule: "scale" must follow "scaleX" and "scaleY", because transformFromJson()
// applies the keys from top to bottom. From {"scale": 0.5, "scaleX": 2} both scales end as 0.5.
constexpr TransformKey kTransformKeys[] = {
    {"x", &LayerTransform::x},
    {"y", &LayerTransform::y},
    {"scaleX", &LayerTransform::scaleX},
    {"scaleY", &LayerTransform::scaleY},
    {"scale", nullptr},
    {"rotation", &LayerTransform::rotation},
    {"cropTop", &LayerTransform::cropTop},
    {"cropRight", &LayerTransform::cropRight},
    {"cropBottom", &LayerTransform::cropBottom},
    {"cropLeft", &LayerTransform::cropLeft},
    {"alpha", &LayerTransform::opacity},
};

/// What a peer is told when a path holds no picture that can be read: the same whether the file is missing or is no
/// picture, so that the answer does not say which files exist.
HttpResponse noPicture(const QString& path)
{
    return HttpResponse::error(404, "No picture could be read from: " + path.toStdString());
}

/// A small picture in the upper right corner.
constexpr LayerTransform kLogoPlacement{.x = 0.78f, .y = 0.78f, .scaleX = 0.18f, .scaleY = 0.18f};

/// What a route does once the picture is in the registry, under @p id.
using Placing = std::function<HttpResponse(SourceId id)>;

/// Puts the picture at @p path, which a peer names, into the registry for @p channel, then calls @p place. The picture
/// input that a peer put on the channel before takes the new picture under its own id; otherwise a new input is added,
/// within the bound on those added over the network. The file is read and the picture fitted off the GUI thread.
HttpResponse withImage(const ApiContext& api, int channel, const QString& path, std::string name, Placing place)
{
    // Tested before an id is taken or room is claimed, so a wrong path costs nothing.
    if (!QFileInfo(path).isFile())
        return noPicture(path);
    const SourceId current = api.compositor->overlayChannelSource(channel);
    // Both must hold: an input that was not added over the network, or one that is no picture, is
    // left alone and the new picture gets an id of its own.
    const bool reuses = api.networkInputs->holds(current) && api.registry->sourceAs<ImageSource>(current);
    // A picture that replaces another adds no input, so it is neither held to the bound here nor
    // counted as an addition below.
    if (!reuses) {
        if (std::optional<std::string> refusal = api.networkInputs->refusal(*api.registry, kImageBytes))
            return HttpResponse::error(429, *refusal);
    }

    const SourceId id = reuses ? current : api.registry->nextId();
    // Shared by the loading step and the finishing step, so the picture lives until the later of
    // them has run.
    auto image = std::make_shared<ImageSource>(id, std::move(name), path, kImageFrame.width(), kImageFrame.height());
    // Begun before the file is loaded, so that the addition is on record while the load is
    // pending. The finishing step holds it and calls done() only on success; on a failed load it
    // is released without that call.
    std::shared_ptr<NetworkInputs::Addition> addition = reuses ? nullptr : api.networkInputs->begin(kImageBytes);
    return api.worker->answerAfter<bool>(
        [image](const std::stop_token&) { return image->start(); },
        [&api, image, path, reuses, addition, place = std::move(place)](bool& started) {
            // The registry and the channel have not been touched yet, so an unreadable file leaves
            // the earlier picture in place.
            if (!started)
                return noPicture(path);
            // The operator may have removed it meanwhile: it is not brought back.
            if (reuses && !api.registry->source(image->id()))
                return HttpResponse::error(404, "sourceId not found: " + std::to_string(image->id()));
            // Must come before the placing step, which hands the compositor an id that the
            // registry should already know.
            api.registry->addSource(image->id(), image);
            if (addition)
                addition->done(image->id());
            return place(image->id());
        });
}

HttpResponse channels(const ApiContext& api)
{
    Json list = Json::array();
    for (int channel = 0; channel < SceneCompositor::kOverlayChannelCount; ++channel) {
        const SourceId id = api.compositor->overlayChannelSource(channel);
        Json entry = {
            {"channel", channel},
            {"sourceId", id},
            {"transform", transformToJson(api.compositor->overlayChannelTransform(channel))},
            {"visible", api.compositor->isOverlayChannelVisible(channel)},
        };
        // This route also runs without a registry, so an entry has "sourceName" only if there is a
        // registry and it still knows the channel's input.
        if (const auto source = id != kNoSource && api.registry ? api.registry->source(id) : nullptr)
            entry["sourceName"] = source->info().name;
        list.push_back(std::move(entry));
    }
    return HttpResponse::ok({{"channels", std::move(list)}});
}

/// The name that an image input added by a peer goes by: the request's, else @p fallback, fit for its card.
std::string imageName(const JsonBody& body, const std::string& fallback)
{
    std::string name = body.text("name", "");
    if (name.empty())
        name = fallback;
    // The fallback passes through here as well, since it contains a file name that the peer chose.
    return outsideName(QString::fromStdString(name)).toStdString();
}

// Unlike the other routes, this one lets "channel" be left out and then uses channel 0, so it does
// not call parseChannel(). Everything the picture needs later is read and checked first, because
// the rest runs after the body is gone.
HttpResponse logo(const ApiContext& api, const JsonBody& body)
{
    if (body.isNull())
        return HttpResponse::error(400, "Body must be JSON");
    const Json* pathValue = body.find("path");
    if (!pathValue || !pathValue->is_string())
        return HttpResponse::error(400, "Missing 'path'");
    const QString path = QString::fromStdString(body.target("path", ""));

    // A number written as a fraction, such as 2.0, leaves the first channel; one that is not whole, or what is not a
    // number at all, is the peer's mistake.
    int channel = 0;
    if (const Json* value = body.find("channel"); value && value->is_number_integer()) {
        // Compared at full width before it is narrowed to int: 4294967296 would otherwise wrap to
        // 0 and pass as the first channel.
        if (value->is_number_unsigned() ? value->get<uint64_t>() > 7
                                        : (value->get<int64_t>() < 0 || value->get<int64_t>() > 7))
            return HttpResponse::error(400, "'channel' must be in [0..7]");
        channel = value->get<int>();
    } else if (value && (!value->is_number() || value->get<double>() != std::trunc(value->get<double>()))) {
        return HttpResponse::error(400, "Missing or non-integer 'channel'");
    }
    if (!QFileInfo(path).isFile())
        return noPicture(path);
    const std::string name = imageName(body, "Logo: " + QFileInfo(path).fileName().toStdString());
    const bool autoShow = body.flag("autoShow", true);

    // The keys sent overwrite the default placement one by one: {"x": 0.5} moves the logo across
    // but keeps y at 0.78 and both scales at 0.18.
    LayerTransform transform = kLogoPlacement;
    if (const Json* value = body.find("transform"); value && value->is_object())
        transformFromJson(*value, transform);
    // Clamped after merging, so the channel and the reply get the same bounded values.
    transform.clamp();

    // Runs only after the picture has loaded, so it holds copies of all but the context.
    return withImage(api, channel, path, name, [&api, channel, path, name, autoShow, transform](SourceId id) {
        api.compositor->setOverlayChannelSource(channel, id);
        api.compositor->setOverlayChannelTransform(channel, transform);
        // Visibility is set last, so that a hidden channel does not appear before it has its new
        // picture and placement.
        api.compositor->setOverlayChannelVisible(channel, autoShow);
        if (api.inputAdded)
            api.inputAdded();
        Logger::get()->info("HttpServer: /api/overlay/logo ch={} sid={} path='{}' visible={}", channel, id, path,
                            autoShow);
        return HttpResponse::ok({{"channel", channel},
                                 {"name", name},
                                 {"ok", true},
                                 {"sourceId", id},
                                 {"transform", transformToJson(transform)},
                                 {"visible", autoShow}});
    });
}

// Takes either the id of an existing input or the path of a picture. An integer "sourceId" wins if
// both are sent; one of another type is passed over and the path is tried. Placement and
// visibility are not changed by either way.
HttpResponse bind(const ApiContext& api, const JsonBody& body)
{
    int channel = 0;
    HttpResponse failure;
    if (!parseChannel(body.value(), channel, failure))
        return failure;

    // Shared by both ways of binding. The channel is held by copy because a picture calls this
    // after the route has returned.
    const auto bound = [&api, channel](SourceId id, bool added) {
        api.compositor->setOverlayChannelSource(channel, id);
        // Just one of the two callbacks runs: inputAdded after a picture has been loaded,
        // overlaysChanged when an existing input was bound.
        const auto& changed = added ? api.inputAdded : api.overlaysChanged;
        if (changed)
            changed();
        Logger::get()->info("HttpServer: /api/overlay/bind ch={} sid={}", channel, id);
        return HttpResponse::ok({{"channel", channel}, {"ok", true}, {"sourceId", id}});
    };
    if (const Json* value = body.find("sourceId"); value && value->is_number_integer()) {
        const SourceId id = *body.requiredUnsigned("sourceId");
        // kNoSource is let through although no input has that id, so binding it empties the
        // channel.
        if (id != kNoSource && !api.registry->source(id))
            return HttpResponse::error(404, "sourceId not found: " + std::to_string(id));
        return bound(id, false);
    }
    if (const Json* pathValue = body.find("path"); pathValue && pathValue->is_string()) {
        const QString path = QString::fromStdString(body.target("path", ""));
        const std::string name =
            imageName(body, "Overlay " + std::to_string(channel) + ": " + QFileInfo(path).fileName().toStdString());
        return withImage(api, channel, path, name, [bound](SourceId id) { return bound(id, true); });
    }
    return HttpResponse::error(400, "Provide either 'sourceId' or 'path'");
}

// Takes the input off the channel but leaves the channel's transform and visibility, which the
// next input put there will meet. The input itself stays in the registry.
HttpResponse clear(const ApiContext& api, const JsonBody& body)
{
    int channel = 0;
    HttpResponse failure;
    if (!parseChannel(body.value(), channel, failure))
        return failure;
    // Read before the channel is emptied, since the reply and the log name the input that was
    // there.
    const SourceId previous = api.compositor->overlayChannelSource(channel);
    api.compositor->setOverlayChannelSource(channel, kNoSource);
    if (api.overlaysChanged)
        api.overlaysChanged();
    Logger::get()->info("HttpServer: /api/overlay/clear ch={} (was sid={})", channel, previous);
    return HttpResponse::ok({{"channel", channel}, {"ok", true}, {"previousSource", previous}});
}

HttpResponse show(const ApiContext& api, const JsonBody& body)
{
    int channel = 0;
    HttpResponse failure;
    if (!parseChannel(body.value(), channel, failure))
        return failure;
    const Json* visible = body.find("visible");
    // Only true or false will do: a 1 or the text "true" gets a 400 and the channel stays as it
    // was.
    if (!visible || !visible->is_boolean())
        return HttpResponse::error(400, "Missing or non-boolean 'visible'");
    api.compositor->setOverlayChannelVisible(channel, visible->get<bool>());
    Logger::get()->info("HttpServer: /api/overlay/show ch={} visible={}", channel, visible->get<bool>());
    return HttpResponse::ok({{"channel", channel}, {"ok", true}, {"visible", visible->get<bool>()}});
}

// Starts from the channel's present transform, so a request changes only the keys it sends:
// {"channel": 2, "x": 0.1} moves channel 2 across and keeps the rest. The keys lie at the top
// level of the body, not under "transform" as they do for a logo. The reply shows the clamped
// result, which may differ from what was sent.
HttpResponse place(const ApiContext& api, const JsonBody& body)
{
    int channel = 0;
    HttpResponse failure;
    if (!parseChannel(body.value(), channel, failure))
        return failure;
    LayerTransform transform = api.compositor->overlayChannelTransform(channel);
    transformFromJson(body.value(), transform);
    transform.clamp();
    api.compositor->setOverlayChannelTransform(channel, transform);
    Logger::get()->info("HttpServer: /api/overlay/transform ch={} x={} y={} s=({},{}) a={}", channel, transform.x,
                        transform.y, transform.scaleX, transform.scaleY, transform.opacity);
    return HttpResponse::ok({{"channel", channel}, {"ok", true}, {"transform", transformToJson(transform)}});
}

using OverlayRoute = HttpResponse (*)(const ApiContext&, const JsonBody&);

// The context is kept by reference, so an engine that is set in it or cleared after the table was
// built is noticed at the next request. Routes that look inputs up or add them ask for the
// registry too, and then get one message whichever of the two is absent.
HttpHandler needing(const ApiContext& api, bool needsRegistry, OverlayRoute route)
{
    return [&api, needsRegistry, route](const HttpRequest& request) {
        if (!api.compositor || (needsRegistry && !api.registry))
            return HttpResponse::error(503, needsRegistry ? kNoEngine : kNoCompositor);
        return route(api, JsonBody::parse(request.body));
    };
}

} // namespace

// Only the logo and bind routes need the registry; the others work on the compositor alone. The
// list of channels is wrapped because it takes no body.
std::vector<HttpRoute> overlayRoutes(const ApiContext& api)
{
    return {
        {"GET", "/api/overlay/channels",
         needing(api, false, [](const ApiContext& context, const JsonBody&) { return channels(context); })},
        {"POST", "/api/overlay/logo", needing(api, true, logo)},
        {"POST", "/api/overlay/bind", needing(api, true, bind)},
        {"POST", "/api/overlay/clear", needing(api, false, clear)},
        {"POST", "/api/overlay/show", needing(api, false, show)},
        {"POST", "/api/overlay/transform", needing(api, false, place)},
    };
}

Json transformToJson(const LayerTransform& transform)
{
    Json json = Json::object();
    for (const TransformKey& key : kTransformKeys) {
        if (key.field)
            json[key.key] = transform.*key.field;
    }
    return json;
}

void transformFromJson(const Json& json, LayerTransform& transform)
{
    // Anything but an object leaves the transform untouched, as does a key whose value is not a
    // number.
    if (!json.is_object())
        return;
    for (const TransformKey& key : kTransformKeys) {
        const auto value = json.find(key.key);
        if (value == json.end() || !value->is_number())
            continue;
        const float number = jsonToFloat(*value);
        // A number that has no finite float is skipped like a missing one, so the field keeps its
        // earlier value.
        if (!std::isfinite(number))
            continue;
        if (key.field)
            transform.*key.field = number;
        else
            transform.scaleX = transform.scaleY = number;
    }
}

// The channel is written only on success and the reply only on failure. A fraction is refused even
// when it is whole, as 2.0 is, because JSON holds it as a floating-point number.
bool parseChannel(const Json& body, int& channel, HttpResponse& reply)
{
    const auto value = body.is_object() ? body.find("channel") : body.end();
    if (!body.is_object() || value == body.end() || !value->is_number_integer()) {
        reply = HttpResponse::error(400, "Missing or non-integer 'channel'");
        return false;
    }
    // The number is read in its own signedness at 64 bits, so that neither -1 nor 4294967296 can
    // turn into a valid channel by conversion.
    const bool inRange = value->is_number_unsigned() ? value->get<uint64_t>() <= 7
                                                     : value->get<int64_t>() >= 0 && value->get<int64_t>() <= 7;
    if (!inRange) {
        reply = HttpResponse::error(400, "'channel' must be in [0..7]");
        return false;
    }
    channel = value->get<int>();
    return true;
}

} // namespace sorvane
