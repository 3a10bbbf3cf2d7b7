#include "app/MainView.h"
#include "app/MainWindow.h"
#include "designer/editor/DesignerWindow.h"
#include "output/panels/OutputPanel.h"
#include "output/panels/StreamingSettingsDialog.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"
#include "support/Keyring.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace sorvane {
namespace {

/// The longest the GUI thread stays away from its event loop while @p open runs and until @p done holds: the time the
/// render loop's next tick, and so the program monitor, waits. Nested event loops (a modal dialog, a wait for the
/// keyring) count as the event loop, as they serve the tick too.
double longestHoldMs(const std::function<void()>& open, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop events;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (done())
            events.quit();
    });
    clock.start();
    beat.start();
    watch.start(1);
    QTimer::singleShot(0, open);
    events.exec();
    const qint64 now = clock.nsecsElapsed();
    return double(std::max(longest, now - last)) / 1e6;
}

/// The real window on a laptop's screen, its engine running, with a 1080p clip playing on program.
struct Studio {
    Studio()
    {
        window.resize(1366, 768);
        window.show();
        window.prepareWindows();
        window.initEngine();
        const QString path =
            test::makeClip("program.mp4", {.video = "testsrc2=size=1920x1080:rate=30", .seconds = 3.0});
        auto clip =
            std::make_shared<MediaFileSource>(window.production().registry().nextId(), "Clip", path.toStdString());
        clip->setLoop(true);
        window.production().addSourceAsScene(clip);
        window.production().cut();
        QObject::connect(&window.renderLoop(), &RenderLoop::ticked, [this] { ++ticks; });
        runTicks(30);
    }

    void runTicks(int count)
    {
        QEventLoop events;
        QObject::connect(&window.renderLoop(), &RenderLoop::ticked, &events, [&] {
            if (--count == 0)
                events.quit();
        });
        events.exec();
    }

    /// Opens a window with @p open and closes it as soon as it shows; gives the longest hold of the GUI thread.
    template <typename Window>
    double holdWhileOpening(const std::function<void()>& open)
    {
        bool closed = false;
        const double held = longestHoldMs(open, [&] {
            for (QWidget* shown : QApplication::topLevelWidgets()) {
                auto* opened = qobject_cast<Window*>(shown);
                if (!opened || !opened->isVisible())
                    continue;
                opened->close();
                closed = true;
            }
            return closed;
        });
        runTicks(10);
        return held;
    }

    test::Keyring keyring;
    MainWindow window;
    int ticks = 0;
};

/// The time column gives the mean hold, "worst_ms" the longest.
void report(benchmark::State& state, double heldMs)
{
    state.SetIterationTime(heldMs / 1000);
    const auto worst = state.counters.find("worst_ms");
    state.counters["worst_ms"] = std::max(heldMs, worst == state.counters.end() ? 0.0 : worst->second.value);
}

/// The output bar's gear: the dialog reads five stream keys from the keyring.
void streamingSettings(benchmark::State& state)
{
    Studio studio;
    OutputPanel& outputs = studio.window.view().outputPanel();
    for (auto _ : state) {
        report(state,
               studio.holdWhileOpening<StreamingSettingsDialog>([&] { emit outputs.streamSettingsRequested(); }));
    }
}
BENCHMARK(streamingSettings)->Name("Opening/StreamingSettings")->Iterations(4)->UseManualTime();

void designer(benchmark::State& state)
{
    Studio studio;
    for (auto _ : state) {
        report(state, studio.holdWhileOpening<designer::DesignerWindow>(
                          [&] { test::trigger(studio.window, "Add &Designer Template..."); }));
    }
}
BENCHMARK(designer)->Name("Opening/Designer")->Iterations(4)->UseManualTime();

/// A 4K clip added as the input dialog adds it, until its first picture is on preview.
void clip4k(benchmark::State& state)
{
    Studio studio;
    const QString path = test::makeClip("uhd.mp4", {.video = "testsrc2=size=3840x2160:rate=30", .seconds = 2.0});
    for (auto _ : state) {
        std::shared_ptr<MediaFileSource> clip;
        std::optional<int> firstPictureTick;
        // The ticks that follow draw its first pictures into new textures of its size.
        const double held = longestHoldMs(
            [&] {
                clip = std::make_shared<MediaFileSource>(studio.window.production().registry().nextId(), "UHD",
                                                         path.toStdString());
                clip->setOpensInBackground(true);
                studio.window.production().addSourceAsScene(clip);
            },
            [&] {
                if (!firstPictureTick && clip && clip->frameCount() > 0)
                    firstPictureTick = studio.ticks;
                return firstPictureTick && studio.ticks > *firstPictureTick + 10;
            });
        report(state, held);
        studio.window.production().removeSource(clip->id());
        studio.runTicks(10);
    }
}
BENCHMARK(clip4k)->Name("Opening/Clip4K")->Iterations(4)->UseManualTime();

} // namespace
} // namespace sorvane
