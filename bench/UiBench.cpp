#include "engine/SourceRegistry.h"
#include "support/Clips.h"
#include "support/FakeSource.h"
#include "ui/strip/InputStripPanel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace sorvane {
namespace {

/// Twenty 1080p inputs that each have a new picture at every refresh, in a strip of the given width, until the
/// round's thumbnails are shown.
void thumbnails(benchmark::State& state, int stripWidth)
{
    struct Input {
        std::shared_ptr<test::FakeSource> source;
        FramePtr otherFrame;
    };
    const QImage picture = test::twoToneImage(Qt::red, Qt::blue, {1920, 1080});
    SourceRegistry registry;
    std::array<Input, 20> inputs;
    for (Input& input : inputs) {
        input = {std::make_shared<test::FakeSource>(registry.nextId(), "Clip", picture), frameFromImage(picture)};
        registry.addSource(input.source->id(), input.source);
    }

    InputStripPanel strip;
    strip.setEngine(&registry, nullptr, nullptr);
    strip.rebuild();
    strip.setFixedWidth(stripWidth);
    strip.show();
    QApplication::processEvents();

    for (auto _ : state) {
        for (Input& input : inputs)
            std::swap(input.source->frame, input.otherFrame);
        strip.updateThumbnails();
        while (strip.thumbnailsInFlight() > 0)
            strip.showMadeThumbnails();
    }
}
BENCHMARK_CAPTURE(thumbnails, screen, 1920)->Name("Ui/Thumbnails");
BENCHMARK_CAPTURE(thumbnails, all, 4600)->Name("Ui/ThumbnailsAllInView");

} // namespace
} // namespace sorvane
