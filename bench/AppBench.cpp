#include "app/MainWindow.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

constexpr int kWarmUpTicks = 30;
constexpr int kMeasuredTicks = 180;

void runTicks(MainWindow& window, int count)
{
    QEventLoop events;
    QObject::connect(&window.renderLoop(), &RenderLoop::ticked, &events, [&] {
        if (--count == 0)
            events.quit();
    });
    events.exec();
}

/// The real window on a full HD screen, paced by its own timer, so 62.5 ticks a second is the most there can be.
/// With two clips, one plays on program and one on preview.
void windowTickRate(benchmark::State& state, int clipCount)
{
    MainWindow window;
    window.resize(1920, 1080);
    window.show();
    window.initEngine();

    for (int index = 0; index < clipCount; ++index) {
        const QString path = test::makeClip(QString("clip%1.mp4").arg(index),
                                            {.video = "testsrc2=size=1920x1080:rate=30", .seconds = 3.0});
        const SourceId id = window.production().registry().nextId();
        const auto clip = std::make_shared<MediaFileSource>(id, "Clip", path.toStdString());
        clip->setLoop(true);
        window.production().addSourceAsScene(clip);
        window.production().cut();
        runTicks(window, 1);
    }
    runTicks(window, kWarmUpTicks);

    for (auto _ : state)
        runTicks(window, kMeasuredTicks);
    state.counters["ticks"] = benchmark::Counter(kMeasuredTicks, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(windowTickRate, idle, 0)
    ->Name("App/WindowIdle")
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(windowTickRate, twoClips, 2)
    ->Name("App/WindowWithTwoClips")
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
} // namespace sorvane
