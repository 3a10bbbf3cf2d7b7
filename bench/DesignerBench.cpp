#include "core/Time.h"
#include "designer/model/Objects.h"
#include "designer/runtime/DesignerSource.h"
#include "sources/FrameImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace sorvane::designer {
namespace {

using namespace std::chrono_literals;

/// Adds a shadowed object that enters a little after the one before.
template <typename Object>
Object& add(DesignerTemplate& document, const QRectF& box, AnimationKind entrance)
{
    auto object = std::make_unique<Object>();
    object->transform.setRect(box);
    object->effects = {{.kind = DesignerEffectKind::Shadow}};
    auto& added = static_cast<Object&>(*document.addObjectAsNewLayer(std::move(object))->object);

    std::vector<Transition>& transitions = document.storyboard(StoryboardKind::TransitionIn)->transitions;
    transitions.push_back({.targetObjectId = added.id,
                           .delay = 60 * int(transitions.size()),
                           .kind = entrance,
                           .direction = Direction8::W});
    return added;
}

/// A full-HD news layout: a translucent lower third, a side panel with bound rows, a QR code and a 3D logo.
std::unique_ptr<DesignerTemplate> newsLayout()
{
    auto document = std::make_unique<DesignerTemplate>();
    document->schema = {{.name = "score", .defaultValue = 3}};
    add<RectObject>(*document, {80, 760, 1400, 180}, AnimationKind::Expand);
    add<TextObject>(*document, {100, 770, 1300, 90}, AnimationKind::Fly)
        .effects.push_back({.kind = DesignerEffectKind::Glow});
    add<TextObject>(*document, {100, 860, 1300, 70}, AnimationKind::Fade);
    add<RectObject>(*document, {1500, 200, 360, 520}, AnimationKind::ZoomFade);
    for (int row = 0; row < 6; ++row)
        add<TextObject>(*document, {1510, 210.0 + 84 * row, 340, 80}, AnimationKind::Fly).text = "${pad(score + 1, 2)}";
    add<QRCodeObject>(*document, {1660, 740, 200, 200}, AnimationKind::Rotate);
    add<Text3DObject>(*document, {60, 40, 480, 200}, AnimationKind::Zoom);
    return document;
}

void playAfterEntrance(benchmark::State& state, std::unique_ptr<DesignerTemplate> document)
{
    TimePoint now;
    DesignerSource source(1, "Bench", std::move(document), [&now] { return now; });
    source.start();
    now += 1min;
    source.acquireFrame();
    for (auto _ : state) {
        source.setProperty("field.frame", int(source.frameCount() % 60));
        benchmark::DoNotOptimize(source.acquireFrame());
    }
}

void atRest(benchmark::State& state)
{
    playAfterEntrance(state, newsLayout());
}
BENCHMARK(atRest)->Name("Designer/AtRest");

void ticker(benchmark::State& state)
{
    auto document = newsLayout();
    add<TickerObject>(*document, {0, 980, 1920, 80}, AnimationKind::Fade).text =
        QString("A headline of about the usual length from a news feed  •  ").repeated(30);
    playAfterEntrance(state, std::move(document));
}
BENCHMARK(ticker)->Name("Designer/Ticker");

/// The frame on which the clock changes, which for a real clock is one in sixty.
void runningClock(benchmark::State& state)
{
    auto document = newsLayout();
    add<TextObject>(*document, {1360, 60, 500, 90}, AnimationKind::Fade).text = "${time:HH:mm:ss}.${frame}";
    playAfterEntrance(state, std::move(document));
}
BENCHMARK(runningClock)->Name("Designer/Clock");

/// Each iteration is a whole entrance from a cold cache; the counters describe its single frames.
void entrance(benchmark::State& state)
{
    std::vector<double> frameMs;
    for (auto _ : state) {
        TimePoint now;
        DesignerSource source(1, "Bench", newsLayout(), [&now] { return now; });
        source.start();
        for (; now.time_since_epoch() < 1200ms; now += 16ms) {
            const TimePoint began = steadyNow();
            benchmark::DoNotOptimize(source.acquireFrame());
            frameMs.push_back(millisecondsBetween(began, steadyNow()));
        }
    }
    std::ranges::sort(frameMs);
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
}
BENCHMARK(entrance)->Name("Designer/Entrance");

/// What a frame costs without the cache and the composer.
void fromScratch(benchmark::State& state)
{
    const auto document = newsLayout();
    QImage canvas;
    FramePool pool;
    for (auto _ : state) {
        renderTemplate(canvas, *document);
        benchmark::DoNotOptimize(frameFromImage(canvas, &pool));
    }
}
BENCHMARK(fromScratch)->Name("Designer/FromScratch");

} // namespace
} // namespace sorvane::designer
