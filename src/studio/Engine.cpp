/*
 * Builds the graphics, the outputs and the sound in that order, and takes them down from the sound
 * back to the graphics. start() sets m_running only once all is built, and shutdown() does nothing
 * without it, so it may be called again or after a failed start. The output, recording and replay
 * objects outlive shutdown().
 */
#include "studio/Engine.h"

#include "core/Logger.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/gl/OpenGLBackend.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "output/replay/InstantReplay.h"

namespace sorvane {
namespace {

constexpr int kSampleRate = 48000;
constexpr int kFramesPerBuffer = 256;

} // namespace

Engine::Engine() = default;

Engine::~Engine()
{
    shutdown();
}

bool Engine::start()
{
    if (!startGraphics())
        return false;
    m_outputs = std::make_unique<OutputManager>(m_backend.get());
    m_recording = std::make_unique<RecordingEngine>();
    m_replay = std::make_unique<InstantReplay>();
    startAudio();
    m_running = true;
    return true;
}

void Engine::shutdown()
{
    if (!m_running)
        return;
    m_audio.stop();
    stopOutputs();
    // Sent while m_running is still set, so that receivers find the backend and the compositor in
    // place.
    emit stopping();
    m_running = false;

    for (const auto& [id, source] : m_registry)
        source->stop();

    // Receivers and sources may have left another context current, or none, and what follows may
    // free OpenGL objects. Each object goes before the ones it was built on.
    makeCurrent();
    m_chromaKeys.reset();
    m_compositor.reset();
    m_gpuMemory.reset();
    m_backend.reset();
    m_context.doneCurrent();
}

bool Engine::makeCurrent()
{
    return m_context.makeCurrent(&m_surface);
}

bool Engine::startGraphics()
{
    m_surface.create();
    // Sharing takes effect only at create(), so it is set first.
    m_context.setShareContext(QOpenGLContext::globalShareContext());
    if (!m_context.create() || !makeCurrent())
        return false;

    auto backend = std::make_unique<OpenGLBackend>();
    if (!backend->initialize())
        return false;
    m_backend = std::move(backend);
    m_gpuMemory = std::make_unique<GPUMemoryManager>(*m_backend);
    m_compositor = std::make_unique<SceneCompositor>(*m_backend, *m_gpuMemory, m_registry);
    m_chromaKeys = std::make_unique<ChromaKeyManager>(*m_compositor);
    return true;
}

void Engine::startAudio()
{
    if (!m_audio.start(kSampleRate, kFramesPerBuffer))
        Logger::get()->warn("The audio engine did not start: going on without sound");
}

void Engine::stopOutputs()
{
    m_audio.callback().clearOutputTap();
    // The recordings finish while the streams wind down, and are whole before the program ends.
    m_recording->stopRecording();
    m_recording->stopSecondRecording();
    m_outputs->stopAllOutputs();
    m_recording->finishStoppedTakes();
}

} // namespace sorvane
