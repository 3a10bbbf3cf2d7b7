/*
 * Measures two jobs of the remote side: answering a request for the list of inputs, and taking one
 * JPEG picture from a call's guest. Each stands beside a floor that does just the image coding
 * with Qt's own classes. Requests go straight to the server's dispatch, with no socket between,
 * and the guest source runs on a clock that the loop moves by hand.
 */
#include "Floors.h"
#include "audio/AudioEngine.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "network/CallSource.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "remote/HttpServer.h"
#include "support/Clips.h"
#include "support/FakeSource.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

namespace sorvane {
namespace {

// Shared by the row and its floor, so both handle as many pictures. The row names contain the
// number as text and have to be changed with it.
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
    // The server gets plain pointers, so it is declared after the engines and thereby destroyed
    // before them.
    server.setEngines(&registry, &audio, &outputs, &recording, &compositor);

    const HttpRequest request{.method = "GET", .path = "/api/inputs"};
    // The whole answer is built and dropped in each iteration; only the request is reused.
    for (auto _ : state)
        benchmark::DoNotOptimize(server.dispatch(request).body.size());
}
BENCHMARK(listInputs)->Name("Remote/Inputs20x1080p")->Unit(benchmark::kMillisecond)->Apply(bench::repeatedBesideFloor);

/// Qt's own JPEG writer on twenty thumbnails, without reading a frame.
void encodeThumbnails(benchmark::State& state)
{
    // Scaled and converted before the loop, so that the floor times encoding alone. 160 × 90 is a
    // twelfth of 1920 × 1080 each way.
    const QImage thumbnail = test::twoToneImage(Qt::red, Qt::blue, {160, 90}).convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        for (int i = 0; i < kInputs; ++i) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(70);
            writer.write(thumbnail);
            // The base64 text belongs to the floor too: it turns every three bytes into four
            // characters, so 3000 bytes of JPEG become 4000.
            benchmark::DoNotOptimize(jpeg.toBase64().size());
        }
    }
}
BENCHMARK(encodeThumbnails)
    ->Name("Remote/Inputs20x1080p.floor")
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::repeatedBesideFloor);

/// A camera picture as the guest page sends it: 640 × 480 at quality 75.
QByteArray guestPicture()
{
    QByteArray jpeg;
    // The buffer writes straight into the array, which therefore has to be declared first and
    // outlive it.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(75);
    writer.write(test::twoToneImage(Qt::red, Qt::blue, {640, 480}));
    return jpeg;
}

/// What the GUI thread pays for one guest picture that comes within the camera rate.
void takeGuestPicture(benchmark::State& state)
{
    const QByteArray jpeg = guestPicture();
    // Declared before the source that reads it, so that it is destroyed after it.
    test::ManualTime time;
    CallSource source(10000, "Call: Guest 10000", nullptr, time.source());
    source.start();
    for (auto _ : state) {
        // Moves the clock on by 1,000,000 / 30 = 33,333 microseconds, one picture's time at 30 a
        // second. Otherwise all pictures would arrive at the same instant.
        time.advance(std::chrono::microseconds(1'000'000 / 30));
        source.onJpegFrame(jpeg);
    }
}
BENCHMARK(takeGuestPicture)
    ->Name("Remote/GuestPicture640x480")
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::repeatedBesideFloor);

/// Decoding it into a frame, which the source does on its own thread.
void decodeGuestPicture(benchmark::State& state)
{
    const QByteArray jpeg = guestPicture();
    for (auto _ : state) {
        // A buffer that has been read stands at its end, so each picture gets a new one. The data
        // has to be set before opening, as an open buffer does not take it.
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "JPEG");
        benchmark::DoNotOptimize(frameFromImage(reader.read())->width);
    }
}
BENCHMARK(decodeGuestPicture)
    ->Name("Remote/GuestPicture640x480.floor")
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::repeatedBesideFloor);

} // namespace
} // namespace sorvane
