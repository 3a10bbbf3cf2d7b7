/*
 * Measures one refresh of the chroma key preview and of the position preview, each beside a loop
 * that does only the pixel work it cannot avoid. All four rows build the same GreenScreen. The
 * preview rows swap its two frames before each refresh, while the floors read one frame over and
 * over.
 */
#include "Floors.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/gl/OpenGLBackend.h"
#include "support/FakeSource.h"
#include "support/GlContext.h"
#include "ui/properties/ChromaKeyPreviewWidget.h"
#include "ui/properties/PositionPreviewWidget.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>

namespace sorvane {
namespace {

/// A 1080p presenter on a green screen, in two copies so that every refresh sees a new picture.
struct GreenScreen {
    GreenScreen()
    {
        QImage picture(1920, 1080, QImage::Format_RGBA8888);
        picture.fill(QColor(20, 200, 40));
        QPainter painter(&picture);
        painter.setBrush(QColor(150, 140, 130));
        // The ellipse reaches down to 160 + 1000 = 1160, so its lowest 80 rows fall outside the
        // picture and the figure is cut off by the bottom edge.
        painter.drawEllipse(QRect(600, 160, 720, 1000));
        painter.end();
        input = std::make_shared<test::FakeSource>(registry.nextId(), "Presenter", picture);
        registry.addSource(input->id(), input);
        other = frameFromImage(picture);
    }

    // Swaps pointers and not pixels, so it adds next to nothing to the timed loop; a second call
    // brings the first frame back.
    void nextPicture() { std::swap(input->frame, other); }

    SourceRegistry registry;
    std::shared_ptr<test::FakeSource> input;
    FramePtr other;
};

void chromaPreview(benchmark::State& state)
{
    // The context is made before everything that draws with OpenGL and, as locals are destroyed in
    // reverse order, goes after it.
    test::GlContext context;
    OpenGLBackend backend;
    backend.initialize();
    GPUMemoryManager memory(backend);
    GreenScreen studio;
    SceneCompositor compositor(backend, memory, studio.registry);
    ChromaKeyManager keys(compositor);
    keys.effectFor(studio.input->id());

    ChromaKeyPreviewWidget preview(&studio.registry, studio.input->id(), &keys);
    for (auto _ : state) {
        studio.nextPicture();
        preview.refresh();
    }
}
BENCHMARK(chromaPreview)->Name("Ui/ChromaPreview")->Apply(bench::repeatedBesideFloor);

/// Only the nearest-neighbour sampling that the preview's key needs.
void sampleOnly(benchmark::State& state)
{
    GreenScreen studio;
    // Sized by the widget's own constant, so that the floor follows if the preview's area changes.
    QImage sampled(ChromaKeyPreviewWidget::kArea, QImage::Format_RGBA8888);
    for (auto _ : state) {
        const AVFrameBundle& frame = *studio.input->frame;
        for (int j = 0; j < sampled.height(); ++j) {
            auto* out = reinterpret_cast<uint32_t*>(sampled.scanLine(j));
            // Multiplying before dividing keeps the whole-number division exact enough: in an area
            // 180 rows high, row 90 of a 1080-row frame reads row 90 × 1080 / 180 = 540, where
            // dividing first would give 0. As j stays below the area's height, the result stays
            // below the frame's.
            const auto* row = reinterpret_cast<const uint32_t*>(frame.row(j * frame.height / sampled.height()));
            for (int i = 0; i < sampled.width(); ++i)
                out[i] = row[i * frame.width / sampled.width()];
        }
        benchmark::DoNotOptimize(sampled.bits());
    }
}
BENCHMARK(sampleOnly)->Name("Ui/ChromaPreview.floor")->Apply(bench::repeatedBesideFloor);

void positionPreview(benchmark::State& state)
{
    GreenScreen studio;
    auto layer = std::make_shared<Layer>(studio.input->id(), "Presenter");
    layer->transform = {.x = 0.3f, .y = -0.1f, .scaleX = 0.5f, .scaleY = 0.5f, .rotation = 12, .cropLeft = 0.1f};
    PositionPreviewWidget preview(&studio.registry, studio.input->id(), layer);
    preview.resize(640, 360);
    preview.show();
    // Handles the events that showing the widget has queued, so that they do not fall into the
    // first iteration.
    QApplication::processEvents();
    for (auto _ : state) {
        studio.nextPicture();
        preview.refresh();
        // Paints at once. An update() would only queue the painting for an event loop that does
        // not run here, and it would go untimed.
        preview.repaint();
    }
}
BENCHMARK(positionPreview)->Name("Ui/PositionPreview")->Apply(bench::repeatedBesideFloor);

/// The one copy of the picture that a refresh must make.
void copyOnly(benchmark::State& state)
{
    GreenScreen studio;
    QImage copy(1920, 1080, QImage::Format_RGBA8888);
    for (auto _ : state) {
        const AVFrameBundle& frame = *studio.input->frame;
        // Copies from the last row up: i = 0 takes row 1079 and i = 1079 takes row 0, which turns
        // the picture over in the same pass.
        for (int i = 0; i < frame.height; ++i)
            std::memcpy(copy.scanLine(i), frame.row(frame.height - 1 - i), size_t(frame.width) * 4);
        benchmark::DoNotOptimize(copy.bits());
    }
}
BENCHMARK(copyOnly)->Name("Ui/PositionPreview.floor")->Apply(bench::repeatedBesideFloor);

} // namespace
} // namespace sorvane
