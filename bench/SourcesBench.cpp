/*
 * Measures the processor time of decoding one clip, in this process and in an ffmpeg child, and
 * the time of drawing ticker and clock frames. Both decoding benchmarks go through
 * measureProcessorTime and differ in whose usage it reads. Both drawing benchmarks go through
 * drawFrames, which moves a manual clock on before each request, so the loop never waits for real
 * time.
 */
#include "Floors.h"
#include "sources/ClockSource.h"
#include "sources/MediaDecoder.h"
#include "sources/TickerSource.h"
#include "support/Clips.h"
#include "support/Process.h"
#include "support/Wait.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

const QString& fullHdClip()
{
    // Static, so the clip is encoded at the first call and shared by both decoding benchmarks and
    // their repetitions.
    static const QString path =
        test::makeClip("1080p60.mp4", {.video = "testsrc2=size=1920x1080:rate=60",
                                       .seconds = 5,
                                       .encoding = {"-c:v", "libx264", "-preset", "superfast", "-pix_fmt", "yuv420p"}});
    return path;
}

double processorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // User and system time together: 1 s + 2 s and 600000 µs + 700000 µs give 3 + 1.3 = 4.3 s.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Reports as its time what @p work costs on all threads of this process, or of its children.
void measureProcessorTime(benchmark::State& state, int who, const std::function<void(const QString&)>& work)
{
    // Fetched before the first reading, or encoding the clip would count as decoding.
    const QString& clip = fullHdClip();
    for (auto _ : state) {
        const double before = processorSeconds(who);
        work(clip);
        state.SetIterationTime(processorSeconds(who) - before);
    }
}

void decode(benchmark::State& state)
{
    measureProcessorTime(state, RUSAGE_SELF, [&state](const QString& clip) {
        MediaDecoder decoder;
        if (!decoder.open(clip.toStdString()))
            state.SkipWithError("the clip does not open");
        // Five seconds at 60 frames a second make about 300 frames for each iteration.
        while (decoder.readNextFrame()) {
        }
    });
}
BENCHMARK(decode)
    ->Name("Sources/Decode1080p60")
    ->UseManualTime()
    ->Iterations(3)
    ->Apply(bench::repeatedBesideFloorAsCounted);

void decodeWithFFmpeg(benchmark::State& state)
{
    // The system adds a child's usage to RUSAGE_CHILDREN only once the child has ended and been
    // waited for.
    measureProcessorTime(state, RUSAGE_CHILDREN, [](const QString& clip) {
        test::run("ffmpeg", {"-nostdin", "-v", "error", "-i", clip, "-vf", "vflip,format=rgba", "-f", "null", "-"});
    });
}
BENCHMARK(decodeWithFFmpeg)
    ->Name("Sources/Decode1080p60.floor")
    ->UseManualTime()
    ->Iterations(3)
    ->Apply(bench::repeatedBesideFloorAsCounted);

void drawFrames(benchmark::State& state, ISource& source, test::ManualTime& time, std::chrono::milliseconds step)
{
    source.start();
    // The first frame is taken outside the loop, so that its cost is not timed.
    FramePtr shown = source.acquireFrame();
    for (auto _ : state) {
        time.advance(step);
        shown = source.acquireFrame();
    }
}

void tickerFrame(benchmark::State& state)
{
    test::ManualTime time;
    TickerSource ticker(1, "ticker", 1920, 1080, time.source());
    ticker.setText(QString("Dernière minute : la suite du programme dans un instant. ").repeated(20));
    drawFrames(state, ticker, time, 16ms);
}
BENCHMARK(tickerFrame)->Name("Sources/TickerFrame");

void clockFrame(benchmark::State& state)
{
    test::ManualTime time;
    ClockSource clock(1, "clock", 400, 120, time.source());
    clock.setMode(ClockSource::Mode::Timer);
    drawFrames(state, clock, time, 1s);
}
BENCHMARK(clockFrame)->Name("Sources/ClockFrame");

} // namespace
} // namespace sorvane
