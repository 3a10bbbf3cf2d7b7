#pragma once

#include <QString>

#include <functional>

namespace sorvane {

class AudioEngine;
class OutputManager;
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

    std::function<bool(const QString& path)> loadMedia;
    std::function<void()> take;
    std::function<bool()> startStream;
    std::function<void()> stopStream;

    /// The guest-call server's port, written into the guest page.
    quint16 callPort = 8090;

    /// Called after a route has added an input to the registry, which it also put on an overlay channel.
    std::function<void()> inputAdded;

    /// Called after a route has put another input on an overlay channel, or none.
    std::function<void()> overlaysChanged;
};

} // namespace sorvane
