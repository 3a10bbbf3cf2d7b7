#include "TickTiming.h"
#include "app/MainWindow.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"
#include "ui/properties/InputPropertiesDialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>

#include <optional>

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

constexpr int kPageTicks = 600;

/// A 1080p60 clip on program while the operator keeps its properties open on one page, or on none: ticks a second,
/// the tick's own processor time (as the show counts it), and the GUI thread's time from one tick to the next, in
/// which the page's preview draws.
void pageOnAir(benchmark::State& state, const char* page, bool uhd = false)
{
    MainWindow window;
    window.resize(1920, 1080);
    window.show();
    window.initEngine();
    const QString path =
        uhd ? test::makeClip("uhd.mp4", {.video = "testsrc2=size=3840x2160:rate=30", .seconds = 2.0})
            : test::makeClip("clip60.mp4", {.video = "testsrc2=size=1920x1080:rate=60", .seconds = 4.0});
    const auto clip =
        std::make_shared<MediaFileSource>(window.production().registry().nextId(), "Clip", path.toStdString());
    clip->setLoop(true);
    window.production().addSourceAsScene(clip);
    window.production().cut();

    Engine& engine = window.engine();
    std::optional<InputPropertiesDialog> dialog;
    if (page) {
        dialog.emplace(
            clip->id(), &engine.registry(), &engine.audio(), engine.chromaKeys(),
            [&window] { return window.production().scenes(); }, &window);
        dialog->pageList()->setCurrentItem(dialog->pageList()->findItems(page, Qt::MatchExactly).value(0));
        dialog->show();
    }
    runTicks(window, kWarmUpTicks);

    std::vector<double> tickCpuMs;
    std::vector<double> guiCpuMs;
    bench::TickStart tickStart;
    QCoreApplication::instance()->installEventFilter(&tickStart);
    double lastCpu = bench::threadCpuMs();
    QObject counting;
    QObject::connect(&window.renderLoop(), &RenderLoop::ticked, &counting, [&] {
        const double cpu = bench::threadCpuMs();
        tickCpuMs.push_back(cpu - tickStart.cpuMs);
        guiCpuMs.push_back(cpu - lastCpu);
        lastCpu = cpu;
    });
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        runTicks(window, kPageTicks);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QCoreApplication::instance()->removeEventFilter(&tickStart);

    state.counters["ticksPerSecond"] = double(tickCpuMs.size()) / seconds;
    state.counters["tickCpuMsP50"] = bench::percentile(tickCpuMs, 0.5);
    state.counters["tickCpuMsP95"] = bench::percentile(tickCpuMs, 0.95);
    state.counters["guiCpuMsP95"] = bench::percentile(guiCpuMs, 0.95);
}
BENCHMARK_CAPTURE(pageOnAir, closed, nullptr)->Name("App/PageOnAir/closed")->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(pageOnAir, key, "Clé couleur")->Name("App/PageOnAir/key")->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(pageOnAir, position, "Position")->Name("App/PageOnAir/position")->Iterations(1)->UseRealTime();
/// The same with a 4K clip on program and no page.
BENCHMARK_CAPTURE(pageOnAir, uhd, nullptr, true)->Name("App/Clip4KOnAir")->Iterations(1)->UseRealTime();

} // namespace
} // namespace sorvane
