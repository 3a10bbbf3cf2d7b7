#include "Floors.h"
#include "core/Painting.h"
#include "core/Time.h"
#include "engine/SourceRegistry.h"
#include "sources/FrameImage.h"
#include "support/FakeSource.h"
#include "virtualsets/VirtualSetSource.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

QImage picture(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter(&image).fillRect(QRect(QPoint(), size / 2), colour.darker());
    return image;
}

VirtualSetLayer layer(const QImage& image, float x, float y, float zoomX, float zoomY)
{
    VirtualSetLayer result;
    result.image = image;
    result.x = x;
    result.y = y;
    result.zoomX = zoomX;
    result.zoomY = zoomY;
    return result;
}

/// A full-HD studio: background, a keyed camera window, a desk, a logo and a lower band.
struct Studio {
    Studio()
    {
        frames[0] = frameFromImage(picture({1920, 1080}, Qt::green));
        QImage presenter = picture({1920, 1080}, Qt::green);
        QPainter(&presenter).fillRect(600, 200, 700, 880, QColor(200, 150, 120));
        frames[1] = frameFromImage(presenter);
        camera->frame = frames[0];
        registry.addSource(camera->id(), camera);

        VirtualSetConfig config;
        VirtualSetLayer window = layer(picture({16, 9}, Qt::gray), 0.1f, -0.05f, 0.55f, 0.55f);
        window.dynamic = true;
        window.boundSourceId = camera->id();
        window.chromaKeyEnabled = true;
        config.layers = {
            layer(picture({1920, 1080}, QColor(30, 40, 90)), 0, 0, 1, 1),
            window,
            layer(picture({1920, 400}, QColor(120, 80, 40, 230)), 0, 0.32f, 1, 0.37f),
            layer(picture({400, 200}, QColor(255, 255, 255, 200)), 0.38f, -0.38f, 0.15f, 0.13f),
            layer(picture({1920, 120}, QColor(200, 20, 20, 220)), 0, 0.44f, 1, 0.11f),
        };
        config.zoomPresets[1].camera = {0.1f, 0.05f, 1.6f, 1.6f, 1.6f, 0, 0.15f, 0};
        set = std::make_shared<VirtualSetSource>(registry.nextId(), "Studio", config, &registry);
        set->start();
        set->acquireFrame();
    }

    SourceRegistry registry;
    std::shared_ptr<test::FakeSource> camera = std::make_shared<test::FakeSource>(registry.nextId(), "Camera");
    FramePtr frames[2];
    std::shared_ptr<VirtualSetSource> set;
};

void atRest(benchmark::State& state)
{
    Studio studio;
    for (auto _ : state)
        benchmark::DoNotOptimize(studio.set->acquireFrame());
}
BENCHMARK(atRest)->Name("VirtualSets/FiveLayersAtRest");

void keyedLiveInput(benchmark::State& state)
{
    Studio studio;
    int next = 1;
    for (auto _ : state) {
        studio.camera->frame = studio.frames[next];
        next = 1 - next;
        benchmark::DoNotOptimize(studio.set->acquireFrame());
    }
}
BENCHMARK(keyedLiveInput)->Name("VirtualSets/FiveLayersKeyedLiveInput");

void cameraMove(benchmark::State& state)
{
    Studio studio;
    // The render loop asks once a tick. A clock that moves on by a tick at every request, however long the request
    // took, makes each of them find the camera somewhere else, so that every frame timed is one drawn anew.
    TimePoint now = steadyNow();
    studio.set->setClock([&now] { return now; });
    const uint64_t before = studio.set->frameCount();
    int preset = 1;
    for (auto _ : state) {
        // A move of two seconds, and back.
        if (studio.set->moveProgress() >= 1) {
            preset = 3 - preset;
            studio.set->selectZoom(preset, 2000);
        }
        now += std::chrono::microseconds(16667);
        benchmark::DoNotOptimize(studio.set->acquireFrame());
    }
    if (studio.set->frameCount() - before != uint64_t(state.iterations()))
        state.SkipWithError("a request found the camera where it was");
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(cameraMove)->Name("VirtualSets/FiveLayersCameraMove")->UseRealTime();

void fullFrameBlend(benchmark::State& state)
{
    QImage canvas = makeCanvas({1920, 1080});
    const QImage over =
        picture({1920, 1080}, QColor(120, 80, 40, 230)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter(&canvas).drawImage(0, 0, over);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fullFrameBlend)->Name("VirtualSets/FiveLayersCameraMove.floor");

BENCHMARK(bench::copyFullHdFrame)->Name("VirtualSets/FiveLayersKeyedLiveInput.floor");

} // namespace
} // namespace sorvane
