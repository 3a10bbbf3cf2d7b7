#pragma once

#include "audio/AudioEngine.h"
#include "engine/SourceRegistry.h"

#include <QObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

namespace sorvane {

class ChromaKeyManager;
class GPUMemoryManager;
class InstantReplay;
class IRenderBackend;
class OutputManager;
class RecordingEngine;
class SceneCompositor;

/// Owns the engine objects, builds them in order and takes them down in order. GUI thread only.
///
/// It draws in an OpenGL context of its own, shared with every widget's, so the program picture depends on no window.
class Engine : public QObject {
    Q_OBJECT

public:
    Engine();
    ~Engine() override;

    /// False when there is no OpenGL 3.3. A missing sound card is only logged.
    [[nodiscard]] bool start();

    /// Does nothing unless the engine runs.
    void shutdown();

    bool isRunning() const { return m_running; }

    /// For drawing and for freeing textures. Whoever calls it need not release the context.
    bool makeCurrent();

    SourceRegistry& registry() { return m_registry; }
    AudioEngine& audio() { return m_audio; }

    // These four are null unless the engine runs.
    IRenderBackend* backend() const { return m_backend.get(); }
    GPUMemoryManager* gpuMemory() const { return m_gpuMemory.get(); }
    SceneCompositor* compositor() const { return m_compositor.get(); }
    ChromaKeyManager* chromaKeys() const { return m_chromaKeys.get(); }

    // These three are null until the engine has started. From then on they live as long as it does.
    OutputManager* outputs() const { return m_outputs.get(); }
    RecordingEngine* recording() const { return m_recording.get(); }
    InstantReplay* replay() const { return m_replay.get(); }

signals:
    /// The sound and the outputs have stopped, and everything else is still there: let go of textures now.
    void stopping();

private:
    bool startGraphics();
    void startAudio();
    void stopOutputs();

    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    SourceRegistry m_registry;
    std::unique_ptr<IRenderBackend> m_backend;
    std::unique_ptr<GPUMemoryManager> m_gpuMemory;
    std::unique_ptr<SceneCompositor> m_compositor;
    std::unique_ptr<ChromaKeyManager> m_chromaKeys;
    std::unique_ptr<OutputManager> m_outputs;
    std::unique_ptr<RecordingEngine> m_recording;
    std::unique_ptr<InstantReplay> m_replay;
    AudioEngine m_audio{&m_registry};
    bool m_running = false;
};

} // namespace sorvane
