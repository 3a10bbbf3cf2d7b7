/*
 * Checks values and pixels at exact moments, on times the tests set themselves. The Animation
 * fixture fires a storyboard, moves the time, ticks the engine and reads the overrides written for
 * one object. The Source fixture goes the longer way: a clone of the template is handed to the
 * source, and the picture is read back from acquired frames. Edits to the fixture's document
 * therefore reach the engine at once, since it holds that document, but reach the source only with
 * the next clone.
 */
#include "Templates.h"
#include "core/Files.h"
#include "designer/runtime/DesignerSource.h"
#include "designer/runtime/Easing.h"
#include "designer/runtime/StoryboardClock.h"
#include "sources/FrameImage.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace sorvane::designer {
namespace {

using namespace std::chrono_literals;
using enum AnimationKind;
using enum StoryboardKind;

constexpr EasingType kLinear = EasingType::Linear;

TEST(Easing, CurvesRunFromZeroToOne)
{
    // One value per curve, in the order of EasingType, because the loop turns the index into the
    // type. A curve inserted in the middle of the enum shifts all that follow. The second value,
    // for example, is 0.25 squared, and the third is 1 - 0.75 squared.
    constexpr double kAtQuarter[] = {0.25,     0.0625, 0.4375,     0.125,      0.015625,
                                     0.578125, 0.0625, -0.0641366, -0.0055243, 0.47265625};
    for (size_t i = 0; i < std::size(kAtQuarter); ++i) {
        // Progress outside 0 to 1 is clamped, also for the curves that dip below zero on their
        // way.
        EXPECT_EQ(applyEasing(EasingType(i), -1), 0) << i;
        EXPECT_NEAR(applyEasing(EasingType(i), 0.25), kAtQuarter[i], 1e-6) << i;
        EXPECT_EQ(applyEasing(EasingType(i), 2), 1) << i;
    }
}

TEST(StoryboardClock, DoesNotCountWhilePaused)
{
    const TimePoint start;
    StoryboardClock clock;
    clock.start(start);
    clock.pause(start + 100ms);
    // A second pause while paused must not move the moment of the first. The clock counts 100 ms
    // before the pause and 30 ms after the resume, hence 130 ms; counting from the second pause
    // would give 230 ms.
    clock.pause(start + 200ms);
    clock.resume(start + 500ms);
    EXPECT_EQ(clock.elapsed(start + 530ms), 130ms);
    clock.reset();
    EXPECT_EQ(clock.elapsed(start + 600ms), 0ms);
}

class Animation : public testing::Test {
protected:
    // Moves the time by a step, not to a moment, so successive calls add up. Looking up the
    // overrides creates an empty entry if the engine wrote none, which is why an untouched
    // property reads as nullopt. The result refers into the state and is best read before the next
    // step.
    const PropertyOverrides& after(std::chrono::milliseconds step)
    {
        time.advance(step);
        engine.tick(time.now(), state);
        return state.overrides[object.id];
    }

    // The order of these members matters: the object lives in the document, and the engine takes
    // both the document and the time source when it is built.
    test::ManualTime time;
    std::unique_ptr<DesignerTemplate> document = makeTemplate();
    RectObject& object = add<RectObject>(*document, {300, 100, 50, 50});
    AnimationEngine engine{document.get(), time.source()};
    RenderState state;
};

TEST_F(Animation, EachKindWritesItsValueAQuarterOfTheWayIn)
{
    using O = PropertyOverrides;
    // The expected values are those at a quarter of the way on a 320 by 180 canvas. Flying from
    // the west starts 200 to the left of 300, so 300 - 200 * 0.75 = 150; from a corner the 200 is
    // split by the square root of 2 on each axis. Bounce keeps its own curve although the easing
    // is linear. A missing end means the object's own value, so X goes from 100 towards 300, and
    // the last case reaches 2 but is clamped to an opacity of 1.
    const struct {
        Transition transition;
        std::optional<double> O::*property;
        double expected;
    } cases[] = {
        {{.kind = Hidden}, &O::opacity, 0},
        {{.kind = Fade}, &O::opacity, 0.25},
        {{.reverse = true, .kind = Fade}, &O::opacity, 0.75},
        {{.kind = Fly, .direction = Direction8::W}, &O::x, 150},
        {{.kind = Fly, .direction = Direction8::SE}, &O::y, 100 + 150 / std::sqrt(2)},
        {{.kind = Bounce, .direction = Direction8::N}, &O::y, 100 - 200 * (1 - 0.47265625)},
        {{.kind = Scroll, .direction = Direction8::E, .distance = 100, .continuousRate = 10}, &O::x, 350},
        {{.kind = Rotate}, &O::rotation, -67.5},
        {{.kind = ZoomFade}, &O::sy, 0.4},
        {{.kind = Expand, .direction = Direction8::S}, &O::sx, 1},
        {{.kind = Expand, .direction = Direction8::E}, &O::sx, 0.4},
        {{.kind = Reveal, .direction = Direction8::SW}, &O::revealW, 0.75},
        {{.kind = Reveal}, &O::revealN, 0.75},
        {{.kind = StrokeOffset, .direction = Direction8::N}, &O::strokeOffsetY, -50},
        {{.property = AnimatedProperty::X, .from = 100}, &O::x, 150},
        {{.from = 0, .to = 8}, &O::opacity, 1},
    };
    // Copies each case, because the duration and easing are filled in below.
    for (auto [transition, property, expected] : cases) {
        transition.duration = 1000;
        transition.easing = kLinear;
        // Storyboards, state and, at the end of the round, the runs are all cleared, or a value
        // left by one case could satisfy the next.
        document->storyboards.clear();
        state.clear();
        animate(*document, Page2, object, transition);
        const int token = engine.fireStoryboard(Page2);
        // A property the engine did not write becomes NAN, which is near nothing and so fails.
        EXPECT_NEAR((after(250ms).*property).value_or(NAN), expected, 1e-9) << "case " << token;
        engine.removeRuns(token);
    }
}

TEST_F(Animation, AnExitPlaysBackwardsAfterItsDelayAndItsLastValueStays)
{
    EXPECT_EQ(engine.fireStoryboard(TransitionOut), AnimationEngine::kNothingFired);
    animate(*document, TransitionOut, object, {.duration = 1000, .delay = 500, .kind = Fade});
    EXPECT_EQ(engine.fireStoryboard(TransitionOut), 1);

    // Unlike an entrance, a waiting exit writes nothing: the object keeps its own look until the
    // delay of 500 ms is over. The fade then runs from 1 to 0 and ends at 1500 ms, and the engine
    // goes idle but leaves the 0 in place, so the object does not reappear.
    EXPECT_EQ(after(499ms).opacity, std::nullopt);
    EXPECT_EQ(after(1ms).opacity, 1);
    EXPECT_TRUE(engine.isActive());
    EXPECT_EQ(after(1000ms).opacity, 0);
    EXPECT_FALSE(engine.isActive());
    EXPECT_EQ(after(1h).opacity, 0);
}

TEST_F(Animation, AWaitingEntranceHoldsItsStartUnlessAnEarlierRunSetsTheValue)
{
    // Two fades and two flights compete for the same properties, and the zoom has the scale to
    // itself. At time zero the first fade holds 0, not the 1 from which the reversed one will
    // start, and the flight without delay begins at 300 + 200 = 500.
    animate(*document, TransitionIn, object, {.delay = 200, .kind = Fade});
    animate(*document, TransitionIn, object, {.delay = 3000, .reverse = true, .kind = Fade});
    animate(*document, TransitionIn, object, {.delay = 2000, .kind = Fly, .direction = Direction8::W});
    animate(*document, TransitionIn, object, {.kind = Fly, .direction = Direction8::E});
    animate(*document, TransitionIn, object, {.delay = 5000, .kind = Zoom});
    engine.fireStoryboard(TransitionIn);

    EXPECT_EQ(after(0ms).opacity, 0);
    EXPECT_EQ(after(0ms).x, 500);
    after(1000ms);
    // At 1500 ms the early runs are done and the later ones still wait. Their starting values, 0
    // for neither property but 1 and x = 100, must not pull the flight back: x stays 300. Nothing
    // ran on the scale before, so the zoom already holds its start of 0.2.
    const PropertyOverrides& between = after(500ms);
    EXPECT_EQ(between.opacity, 1);
    EXPECT_EQ(between.x, 300);
    EXPECT_EQ(between.sx, 0.2);
}

TEST_F(Animation, ImageSequencesStopAtTheirLastFrameOrLoop)
{
    animate(*document, Page1, object, {.kind = ImageSequence, .imageSeqFrameCount = 10});
    engine.fireStoryboard(Page1);
    // One second is 30 frames, more than the 10 there are, so the index stays at the last, 9. The
    // loop wraps instead, to 30 % 8 = 6, and never finishes by itself.
    EXPECT_EQ(after(1s).imageFrame, 9);

    animate(*document, Page2, object, {.kind = ImageSequenceLoop, .imageSeqFrameCount = 8});
    engine.fireStoryboard(Page2);
    EXPECT_EQ(after(1s).imageFrame, 30 % 8);
    EXPECT_TRUE(engine.isActive());
}

TEST(Interpolation, BlendsWhatItCanAndSwitchesTheRestHalfway)
{
    // Each channel is blended separately, alpha included, and 127.5 is cut to 127. Text cannot be
    // blended and changes at exactly 0.5.
    EXPECT_EQ(AnimationEngine::interpolate(QColor(0, 0, 0, 0), QColor(Qt::red), 0.5), QColor(127, 0, 0, 127));
    EXPECT_EQ(AnimationEngine::interpolate(QRectF(0, 0, 2, 2), QRectF(2, 4, 6, 8), 0.5), QRectF(1, 2, 4, 5));
    EXPECT_EQ(AnimationEngine::interpolate("a", "b", 0.49), "a");
    EXPECT_EQ(AnimationEngine::interpolate("a", "b", 0.5), "b");
}

class Source : public testing::Test {
protected:
    void play()
    {
        source.setTemplate(document->clone());
        source.start();
    }

    // Each call acquires a new frame and dereferences it at once, so the source must be active and
    // able to paint.
    QColor colorAt(int x, int y) { return imageFromFrame(*source.acquireFrame()).pixelColor(x, y); }

    test::ManualTime time;
    std::unique_ptr<DesignerTemplate> document = makeTemplate();
    RectObject& block = addBlock(*document, {0, 0, 100, 50}, Qt::red);
    DesignerSource source{7, "Title", nullptr, time.source()};
};

TEST_F(Source, GivesNumberedFramesOnlyWhileActiveAndTheSamePixelsAtRest)
{
    EXPECT_FALSE(source.acquireFrame());
    play();
    const FramePtr first = source.acquireFrame();
    const FramePtr second = source.acquireFrame();

    EXPECT_EQ(QSize(first->width, first->height), QSize(320, 180));
    EXPECT_EQ(source.info().width, 320);
    // Frame rows run upwards: row 179 is the top line of the picture, where the red block lies.
    EXPECT_EQ(first->row(179)[0], 255) << "the bottom row comes first";
    EXPECT_EQ(second->sequence, first->sequence + 1);
    EXPECT_EQ(second->data, first->data);
    source.stop();
    EXPECT_FALSE(source.acquireFrame());
    // The two attempts while inactive are not counted.
    EXPECT_EQ(source.frameCount(), 2u);
}

TEST_F(Source, PropertiesFireStoryboards)
{
    for (const StoryboardKind kind : {TransitionIn, TransitionOut, Page3, Page10, DataChangeIn})
        animate(*document, kind, block, {});
    play();

    // The last column is the number of the storyboard that must fire, or -1 for none. Page n has
    // number 9 + n, so page 3 gives 12 and page 10 gives 19, while page 11 is out of range. An
    // unknown name falls back to 0, but an empty one fires nothing. A field needs a name, though
    // not an entry in the schema.
    const std::tuple<const char*, QJsonValue, int> cases[] = {
        {"currentPage", 3, 12},
        {"currentPage", 11, -1},
        {"fireStoryboard", "Page 10", 19},
        {"fireStoryboard", "TransitionOut", 1},
        {"fireStoryboard", "Page11", 0},
        {"fireStoryboard", "", -1},
        {"field.score", 3, 30},
        {"field.", 3, -1},
    };
    for (const auto& [name, value, kind] : cases) {
        // Drops the lines of the start and of the case before, so that the count is for this
        // property alone.
        test::clearLog();
        source.setProperty(name, value);
        EXPECT_EQ(test::logCount("fireStoryboard"), kind < 0 ? 0 : 1) << name;
        // The word after the number keeps kind=1 from matching kind=12.
        EXPECT_TRUE(kind < 0 || test::logged(QString("kind=%1 transitions").arg(kind))) << name << kind;
    }
}

TEST_F(Source, FieldsReachThePictureButNotTheTemplate)
{
    document->schema = {{.name = "ink", .type = FieldType::Color, .defaultValue = "blue"},
                        {.name = "goals", .type = FieldType::Int}};
    block.bindings = {{"fillColor", "${ink}"}, {"visible", "${goals == 0}"}};
    add<TextObject>(*document, {0, 100, 300, 80}).text = "${goals}";
    play();

    EXPECT_EQ(source.propertySchema()["field.ink"], (QJsonObject{{"type", "color"}, {"readOnly", false}}));
    EXPECT_EQ(colorAt(5, 5), QColor(Qt::blue));
    // Only the binding hides the block: goals has no default and counts as 0 until now.
    source.setProperty("field.goals", 1);
    EXPECT_EQ(colorAt(5, 5).alpha(), 0);
    // The resolved colour, visibility and text must stay out of the template, or its placeholders
    // would be lost on saving.
    EXPECT_EQ(source.cloneTemplate()->toJson(), document->toJson());
}

TEST_F(Source, ANewTemplateOnAirGetsItsDefaultsAndItsOwnLiveData)
{
    // A frame is drawn first so that the template is replaced while on air, not before the start.
    play();
    colorAt(5, 5);
    ASSERT_TRUE(writeFileAtomically("live.json", R"({"ink": "lime"})"));
    document->schema = {{.name = "ink", .sourceKind = DataSourceKind::JsonFile, .sourceRef = "live.json"},
                        {.name = "left", .defaultValue = 200}};
    block.bindings = {{"fillColor", "${ink}"}, {"x", "${left}"}};
    animate(*document, DataChangeIn, block, {});

    source.setTemplate(document->clone());
    // The very first frame after the change must already have the file's colour and the default x
    // of 200; lime is the CSS name of Qt::green. Reading the file counts as one data change, hence
    // one storyboard.
    EXPECT_EQ(colorAt(205, 5), QColor(Qt::green));
    EXPECT_EQ(colorAt(5, 5).alpha(), 0);
    EXPECT_EQ(test::logCount("kind=30 transitions"), 1);

    ASSERT_TRUE(writeFileAtomically("live.json", R"({"ink": "blue"})"));
    EXPECT_TRUE(test::waitFor([&] { return colorAt(205, 5) == Qt::blue; }));
}

TEST_F(Source, CreditsRollWhenThereIsNoEntrance)
{
    animate(*document, Continuous, block, {.kind = Scroll, .direction = Direction8::S, .distance = 100});
    // The second round replaces the template while running, and the roll must begin anew. A pixel
    // clear at 55 and red at 105 puts the 50 high block between 56 and 105.
    for (const char* moment : {"after the start", "after an edit"}) {
        play();
        time.advance(600ms);
        EXPECT_EQ(colorAt(5, 55).alpha(), 0) << moment;
        EXPECT_EQ(colorAt(5, 105), QColor(Qt::red)) << moment;
    }

    source.stop();
    // With an entrance in the template the start no longer fires the continuous storyboard, so the
    // block remains in its place.
    animate(*document, TransitionIn, block, {.kind = Fade});
    play();
    time.advance(600ms);
    EXPECT_EQ(colorAt(5, 5), QColor(Qt::red));
}

TEST_F(Source, ACanvasTooLargeGivesNoFrame)
{
    // Both attempts fail, but the log tells of it once, not for each frame.
    document->meta.canvasWidth = document->meta.canvasHeight = 2'000'000'000;
    play();
    EXPECT_FALSE(source.acquireFrame());
    EXPECT_FALSE(source.acquireFrame());
    EXPECT_EQ(test::logCount("too large"), 1);
}

} // namespace
} // namespace sorvane::designer
