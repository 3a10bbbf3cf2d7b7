/*
 * Measures what a 1080p frame costs the thread that hands it to each output, and what scaling and
 * encoding cost in full. The hand-over rows share one loop, handOver, which cycles through the raw
 * frames that movingFrames makes once with ffmpeg. The two encoding rows work through the same
 * pictures, one with VideoWriter and the other with the ffmpeg program, which reads the raw file
 * that movingFrames leaves in the working directory.
 */
#include "Floors.h"
#include "output/OutputManager.h"
#include "output/VideoWriter.h"
#include "output/recording/RecordingEngine.h"
#include "output/replay/InstantReplay.h"
#include "output/streaming/ChannelPicture.h"
#include "sources/FramePool.h"
#include "support/Process.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace sorvane {
namespace {

// Four bytes a pixel, 8,294,400 in all.
constexpr size_t kFrameBytes = size_t(1920) * 1080 * 4;
constexpr int kDistinctFrames = 30;
// One encoding iteration takes 30 × 6 = 180 frames, three seconds of picture at 60 frames a
// second.
constexpr int kPasses = 6;
/// Few enough for a recorder's queue to take them all.
constexpr int kHandOvers = 100;
constexpr const char* kRawFile = "frames.rgba";

/// A moving 1080p test pattern, which the ffmpeg program finds in kRawFile.
const std::vector<FramePtr>& movingFrames()
{
    // A local static, so ffmpeg runs on the first call only and later calls, from whichever row,
    // get the same frames.
    static const std::vector<FramePtr> frames = [] {
        test::run("ffmpeg", {"-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=60", "-frames:v",
                             QString::number(kDistinctFrames), "-pix_fmt", "rgba", "-f", "rawvideo", kRawFile});
        QFile file(kRawFile);
        file.open(QIODevice::ReadOnly);
        FramePool pool;
        std::vector<FramePtr> result;
        for (int i = 0; i < kDistinctFrames; ++i) {
            result.push_back(pool.acquireFrame(1920, 1080));
            file.read(reinterpret_cast<char*>(result.back()->data.get()), kFrameBytes);
        }
        return result;
    }();
    return frames;
}

void handOver(benchmark::State& state, const std::function<void(const FramePtr&)>& push)
{
    // Fetched before the loop, so that a first call's ffmpeg run is not timed.
    const std::vector<FramePtr>& frames = movingFrames();
    size_t next = 0;
    // The index wraps round: 100 hand-overs go through the 30 frames three times and then take the
    // first ten again.
    for (auto _ : state)
        push(frames[next++ % frames.size()]);
}

void handToRecorder(benchmark::State& state)
{
    RecordingEngine engine;
    // Writing to /dev/null keeps the disk out of the figures. The engine is local, so each
    // repetition starts with a new one.
    engine.startRecording({.outputPath = "/dev/null"});
    handOver(state, [&](const FramePtr& frame) { engine.pushVideoFrame(frame, 0); });
}
BENCHMARK(handToRecorder)
    ->Name("Output/HandToRecorder")
    ->Iterations(kHandOvers)
    ->Apply(bench::repeatedBesideFloorAsCounted);

void handToStreamOutput(benchmark::State& state)
{
    OutputManager manager;
    manager.addOutput("bench", {.url = "/dev/null"});
    manager.startOutput("bench");
    handOver(state, [&](const FramePtr& frame) { manager.pushVideoFrame(frame, 0); });
}
BENCHMARK(handToStreamOutput)->Name("Output/HandToStreamOutput")->Iterations(kHandOvers);

void handToChannel(benchmark::State& state)
{
    OutputManager manager;
    // UDP sets up no connection, so no receiver has to be running.
    manager.startStreamChannel(0, {.url = "udp://127.0.0.1:9000"});
    handOver(state, [&](const FramePtr& frame) { manager.pushVideoToChannels(frame); });
}
BENCHMARK(handToChannel)->Name("Output/HandToChannel")->Iterations(kHandOvers);

void handToReplay(benchmark::State& state)
{
    InstantReplay replay;
    handOver(state, [&](const FramePtr& frame) { replay.captureProgramFrame(*frame, 0); });
}
BENCHMARK(handToReplay)->Name("Output/HandToReplay")->Iterations(kHandOvers);

void copyFrame(benchmark::State& state)
{
    // The vector zeroes its bytes here, so the first touch of its memory falls outside the timed
    // loop.
    std::vector<uint8_t> copy(kFrameBytes);
    handOver(state, [&](const FramePtr& frame) {
        std::memcpy(copy.data(), frame->data.get(), kFrameBytes);
        benchmark::ClobberMemory();
    });
}
// A plain copy has no queue to fill, so this floor runs by time and not for the fixed count of the
// row it stands beside.
BENCHMARK(copyFrame)->Name("Output/HandToRecorder.floor")->Apply(bench::repeatedBesideFloor);

/// On the channel's own thread.
void scaleForChannel(benchmark::State& state)
{
    ChannelPicture picture({1280, 720});
    handOver(state, [&](const FramePtr& frame) { benchmark::DoNotOptimize(picture.convert(*frame)); });
}
BENCHMARK(scaleForChannel)->Name("Output/ScaleForChannel720p");

void reportFrameRate(benchmark::State& state)
{
    // The library multiplies the value by the iterations and divides by the elapsed time: one
    // iteration of 1.5 s gives 180 / 1.5 = 120 fps.
    state.counters["fps"] = {kDistinctFrames * kPasses, benchmark::Counter::kIsIterationInvariantRate};
}

void encode(benchmark::State& state)
{
    const std::vector<FramePtr>& frames = movingFrames();
    const auto target = ContainerTarget::file("matroska", "encoded.mkv");
    for (auto _ : state) {
        // Made and destroyed within the iteration, so that setting up and closing down are timed,
        // as they are for the ffmpeg program.
        VideoWriter writer;
        // Opening is tried only after prepare has succeeded. The return is needed, as
        // SkipWithError does not leave the loop by itself.
        if (!writer.prepare(target, {.hwAccel = EncoderConfig::HwAccel::Software}) || !writer.open(target))
            return state.SkipWithError("The encoder does not open");
        for (size_t i = 0; i < frames.size() * kPasses; ++i)
            writer.append(*frames[i % frames.size()]);
    }
    reportFrameRate(state);
}
BENCHMARK(encode)->Name("Output/Encode1080p")->UseRealTime()->Iterations(1)->Apply(bench::repeatedBesideFloorAsCounted);

void encodeWithFfmpeg(benchmark::State& state)
{
    // Called for the raw file it writes, which the command below reads; the frames themselves are
    // not used here.
    movingFrames();
    // The option -stream_loop counts repeats after the first pass, so 6 - 1 = 5 gives the same 180
    // frames as encode. The line is later split at its spaces, so no argument, the file name
    // included, may contain one.
    const QString arguments =
        QString(
            "-y -stream_loop %1 -f rawvideo -pixel_format rgba -video_size 1920x1080 -framerate 60 -i %2 "
            "-vf vflip,scale=out_color_matrix=bt709:flags=bilinear -pix_fmt nv12 -c:v libx264 -preset veryfast "
            "-tune zerolatency -x264-params sliced-threads=0 -threads 8 -profile:v high -b:v 6000k -maxrate 6000k -bufsize 12000k -g 120 -bf 0 encoded.mkv")
            .arg(QString::number(kPasses - 1), kRawFile);
    for (auto _ : state)
        test::run("ffmpeg", arguments.split(' '));
    reportFrameRate(state);
}
// The work happens in a child process, so this process's own processor time would show almost none
// of it; hence real time.
BENCHMARK(encodeWithFfmpeg)
    ->Name("Output/Encode1080p.floor")
    ->UseRealTime()
    ->Iterations(1)
    ->Apply(bench::repeatedBesideFloorAsCounted);

} // namespace
} // namespace sorvane
