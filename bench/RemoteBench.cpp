#include "audio/AudioEngine.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "remote/HttpServer.h"
#include "support/Clips.h"
#include "support/FakeSource.h"

#include <QBuffer>
#include <QImageWriter>

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

constexpr int kInputs = 20;

/// What the web remote asks for every five seconds: twenty 1080p inputs with their thumbnails.
void listInputs(benchmark::State& state)
{
    const QImage picture = test::twoToneImage(Qt::red, Qt::blue, {1920, 1080});
    SourceRegistry registry;
    for (int i = 0; i < kInputs; ++i) {
        const auto source = std::make_shared<test::FakeSource>(registry.nextId(), "Camera", picture);
        registry.addSource(source->id(), source);
    }
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SceneCompositor compositor{backend, memory, registry};
    AudioEngine audio{&registry};
    OutputManager outputs;
    RecordingEngine recording;
    HttpServer server;
    server.setEngines(&registry, &audio, &outputs, &recording, &compositor);

    const HttpRequest request{.method = "GET", .path = "/api/inputs"};
    for (auto _ : state)
        benchmark::DoNotOptimize(server.dispatch(request).body.size());
}
BENCHMARK(listInputs)->Name("Remote/Inputs20x1080p")->Unit(benchmark::kMillisecond);

/// Qt's own JPEG writer on twenty thumbnails, without reading a frame.
void encodeThumbnails(benchmark::State& state)
{
    const QImage thumbnail = test::twoToneImage(Qt::red, Qt::blue, {160, 90}).convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        for (int i = 0; i < kInputs; ++i) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(70);
            writer.write(thumbnail);
            benchmark::DoNotOptimize(jpeg.toBase64().size());
        }
    }
}
BENCHMARK(encodeThumbnails)->Name("Remote/Inputs20x1080p.floor")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sorvane
