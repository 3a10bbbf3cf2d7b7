#pragma once

#include "sources/SourceId.h"

#include <QString>

#include <functional>
#include <memory>

namespace sorvane {

class AudioEngine;
class MediaClip;
class NetworkInputs;
class OutputManager;
class RouteWorker;
class RecordingEngine;
class SceneCompositor;
class SourceRegistry;

/// What the API routes reach: the engine objects, which may each be missing, and the main window's hooks, which may
/// each be empty. The server owns it and the routes read it on the GUI thread.
struct ApiContext {
    SourceRegistry* registry = nullptr;
    AudioEngine* audio = nullptr;
    OutputManager* outputs = nullptr;
    RecordingEngine* recording = nullptr;
    SceneCompositor* compositor = nullptr;

    /// Adds an input that plays @p clip, which the route opened from @p path off the GUI thread. The new input's id,
    /// or kNoSource when there is none.
    std::function<SourceId(const QString& path, std::unique_ptr<MediaClip> clip)> loadMedia;
    std::function<void()> take;
    std::function<bool()> startStream;
    std::function<void()> stopStream;

    /// The guest-call server's port, written into the guest page.
    quint16 callPort = 8090;

    /// Where routes read the files that a peer names, and the inputs that peers have added. Both the server's.
    RouteWorker* worker = nullptr;
    NetworkInputs* networkInputs = nullptr;

    /// Called after a route has added an input to the registry, which it also put on an overlay channel.
    std::function<void()> inputAdded;

    /// Called after a route has put another input on an overlay channel, or none.
    std::function<void()> overlaysChanged;
};

} // namespace sorvane
