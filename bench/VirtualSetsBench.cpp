#include "Floors.h"
#include "VirtualSetStudio.h"
#include "core/Painting.h"
#include "core/Time.h"
#include "engine/SourceRegistry.h"
#include "sources/FrameImage.h"
#include "support/FakeSource.h"
#include "virtualsets/VirtualSetSource.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <utility>

namespace sorvane {
namespace {

/// The studio on a fake camera, which shows a green screen or a presenter in front of it.
struct Studio {
    Studio()
    {
        frames[0] = frameFromImage(bench::studioPicture({1920, 1080}, Qt::green));
        QImage presenter = bench::studioPicture({1920, 1080}, Qt::green);
        QPainter(&presenter).fillRect(600, 200, 700, 880, QColor(200, 150, 120));
        frames[1] = frameFromImage(presenter);
        camera->frame = frames[0];
        registry.addSource(camera->id(), camera);

        set = std::make_shared<VirtualSetSource>(registry.nextId(), "Studio", bench::studioConfig(camera->id()),
                                                 &registry);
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
BENCHMARK(keyedLiveInput)->Name("VirtualSets/FiveLayersKeyedLiveInput")->Apply(bench::repeatedBesideFloor);

void cameraMove(benchmark::State& state)
{
    Studio studio;
    // The render loop asks once a tick. A clock that moves on by a tick at every request, however long the request
    // took, makes each of them find the camera somewhere else, so that every frame timed is one drawn anew.
    std::atomic<TimePoint> now = steadyNow();
    studio.set->setClock([&now] { return now.load(); });
    uint64_t last = studio.set->acquireFrame()->sequence;
    int preset = 1;
    int handedAgain = 0;
    for (auto _ : state) {
        for (;;) {
            // A move of two seconds, and back.
            if (studio.set->moveProgress() >= 1) {
                preset = 3 - preset;
                studio.set->selectZoom(preset, 2000);
            }
            now = now.load() + std::chrono::microseconds(16667);
            const FramePtr frame = studio.set->acquireFrame();
            if (frame->sequence != std::exchange(last, frame->sequence))
                break;
            // The drawing thread was drawing the frame for this request, and handed the one before; the render loop
            // would find it finished at the next tick.
            ++handedAgain;
            while (studio.set->isDrawingAhead())
                std::this_thread::yield();
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["handedAgain"] = handedAgain;
}
BENCHMARK(cameraMove)->Name("VirtualSets/FiveLayersCameraMove")->UseRealTime()->Apply(bench::repeatedBesideFloor);

void fullFrameBlend(benchmark::State& state)
{
    QImage canvas = makeCanvas({1920, 1080});
    const QImage over = bench::studioPicture({1920, 1080}, QColor(120, 80, 40, 230))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter(&canvas).drawImage(0, 0, over);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fullFrameBlend)->Name("VirtualSets/FiveLayersCameraMove.floor")->Apply(bench::repeatedBesideFloor);

BENCHMARK(bench::copyFullHdFrame)
    ->Name("VirtualSets/FiveLayersKeyedLiveInput.floor")
    ->Apply(bench::repeatedBesideFloor);

} // namespace
} // namespace sorvane
