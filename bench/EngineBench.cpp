#include "Floors.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/gl/OpenGLBackend.h"
#include "engine/transitions/TransitionFactory.h"
#include "support/FakeSource.h"
#include "support/GlContext.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

namespace sorvane {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

/// Below 1, so that no layer hides another and each has to be blended.
constexpr float kLayerOpacity = 0.8f;

/// Two frames to show by turns.
using Footage = std::array<FramePtr, 2>;

Footage makeFootage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888);
    image.fill(QColor(40, 200, 90));
    return {frameFromImage(image), frameFromImage(image)};
}

/// The engine with inputs that change on every tick.
class Rig {
public:
    Rig() { m_backend.initialize(); }

    std::shared_ptr<Scene> makeScene(int64_t layers, float opacity)
    {
        auto scene = std::make_shared<Scene>(1, "Scene");
        for (int i = 0; i < layers; ++i) {
            const auto source = std::make_shared<test::FakeSource>(m_sources.nextId());
            m_sources.addSource(source->id(), source);
            m_inputs.emplace_back(source, makeFootage());
            scene->addLayer(std::make_shared<Layer>(source->id(), "Layer"));
            scene->layers().back()->transform.opacity = opacity;
        }
        return scene;
    }

    SceneCompositor& compositor() { return m_compositor; }

    void run(benchmark::State& state)
    {
        // The first ticks compile shaders and fill the pool.
        for (int i = 0; i < 3; ++i)
            tick();
        for (auto _ : state)
            tick();
    }

private:
    void tick()
    {
        for (auto& [source, footage] : m_inputs) {
            std::swap(footage[0], footage[1]);
            source->frame = footage[0];
        }
        m_compositor.renderTick();
        m_backend.readbackPixels(m_compositor.programTexture(), m_pixels.data(), kWidth * 4);
    }

    test::GlContext m_context;
    OpenGLBackend m_backend;
    GPUMemoryManager m_memory{m_backend};
    SourceRegistry m_sources;
    SceneCompositor m_compositor{m_backend, m_memory, m_sources};
    std::vector<std::pair<std::shared_ptr<test::FakeSource>, Footage>> m_inputs;
    std::vector<uint8_t> m_pixels = std::vector<uint8_t>(kFrameBytes);
};

/// The same uploads, quads and read-back in bare OpenGL.
class BareRig : QOpenGLExtraFunctions {
public:
    explicit BareRig(int64_t layers)
    {
        initializeOpenGLFunctions();
        m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, R"(#version 330 core
            out vec2 uv;
            void main() { uv = vec2(gl_VertexID & 1, gl_VertexID >> 1); gl_Position = vec4(uv * 2 - 1, 0, 1); })");
        m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, R"(#version 330 core
            uniform sampler2D picture; uniform float opacity; in vec2 uv; out vec4 color;
            void main() { color = texture(picture, uv) * vec4(1, 1, 1, opacity); })");
        m_program.bind();
        m_program.setUniformValue("opacity", kLayerOpacity);

        GLuint vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        for (int i = 0; i < layers; ++i) {
            GLuint& texture = m_layers.emplace_back(0, makeFootage()).first;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        glGenBuffers(2, m_packBuffers.data());
        for (const GLuint buffer : m_packBuffers) {
            glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
            glBufferData(GL_PIXEL_PACK_BUFFER, kFrameBytes, nullptr, GL_STREAM_READ);
        }
        m_target.bind();
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void tick()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (auto& [texture, footage] : m_layers) {
            std::swap(footage[0], footage[1]);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, footage[0]->row(0));
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        std::swap(m_packBuffers[0], m_packBuffers[1]);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, m_packBuffers[1]);
        const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, kFrameBytes, GL_MAP_READ_BIT);
        std::memcpy(m_pixels.data(), mapped, kFrameBytes);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }

private:
    test::GlContext m_context;
    QOpenGLShaderProgram m_program;
    QOpenGLFramebufferObject m_target{kWidth, kHeight};
    std::vector<std::pair<GLuint, Footage>> m_layers;
    std::array<GLuint, 2> m_packBuffers{};
    std::vector<uint8_t> m_pixels = std::vector<uint8_t>(kFrameBytes);
};

/// A software renderer works on threads of its own, so the processor time is that of the whole process.
void wholeProcess(benchmark::internal::Benchmark* benchmark)
{
    benchmark->MeasureProcessCPUTime()->UseRealTime();
}

void layers(benchmark::State& state)
{
    Rig rig;
    rig.compositor().setProgramScene(rig.makeScene(state.range(0), kLayerOpacity));
    rig.run(state);
}
BENCHMARK(layers)
    ->Name("Engine/Layers")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Apply(wholeProcess)
    ->Apply(bench::repeatedBesideFloor);

void bareLayers(benchmark::State& state)
{
    BareRig rig(state.range(0));
    rig.tick();
    for (auto _ : state)
        rig.tick();
}
BENCHMARK(bareLayers)
    ->Name("Engine/Layers.floor")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Apply(wholeProcess)
    ->Apply(bench::repeatedBesideFloor);

void fullFrameVideo(benchmark::State& state)
{
    Rig rig;
    rig.compositor().setProgramScene(rig.makeScene(1, 1.0f));
    rig.run(state);
}
BENCHMARK(fullFrameVideo)->Name("Engine/FullFrameVideo")->Apply(wholeProcess);

void keyedVideo(benchmark::State& state)
{
    Rig rig;
    const auto scene = rig.makeScene(2, 1.0f);
    const SourceId front = scene->layers().back()->sourceId;
    ChromaKeyManager keys(rig.compositor());
    keys.effectFor(front)->presetGreen();
    keys.attachToLayer(front, {scene});
    rig.compositor().setProgramScene(scene);
    rig.run(state);
}
BENCHMARK(keyedVideo)->Name("Engine/KeyedVideo")->Apply(wholeProcess);

void transition(benchmark::State& state, TransitionType type)
{
    Rig rig;
    rig.compositor().setProgramScene(rig.makeScene(1, 1.0f));
    rig.compositor().setPreviewScene(rig.makeScene(1, 1.0f));
    rig.compositor().beginManualTransition(makeTransition(type, 500));
    rig.compositor().setManualTransitionPosition(0.5f);
    rig.run(state);
}
BENCHMARK_CAPTURE(transition, fade, TransitionType::Fade)->Name("Engine/Fade")->Apply(wholeProcess);
BENCHMARK_CAPTURE(transition, wipe, TransitionType::Wipe)->Name("Engine/Wipe")->Apply(wholeProcess);
BENCHMARK_CAPTURE(transition, merge, TransitionType::Merge)->Name("Engine/Merge")->Apply(wholeProcess);
BENCHMARK_CAPTURE(transition, cubeZoom, TransitionType::CubeZoom)->Name("Engine/CubeZoom")->Apply(wholeProcess);

} // namespace
} // namespace sorvane
