/*
 * Runs transitions through the compositor and compares whole program pictures with the outgoing
 * and incoming ones. Automatic transitions are driven by moving the clock, manual ones by setting
 * a position, and both must give the same look at the same point. A list of events records
 * completions and scene swaps in order. The stinger tests add a generated clip that a decoder
 * delivers in its own time, so they tick repeatedly until the expected picture appears.
 */
#include "Studio.h"
#include "engine/transitions/TransitionFactory.h"
#include "engine/transitions/Transitions.h"
#include "support/Clips.h"
#include "support/Log.h"

namespace sorvane::test {
namespace {

struct Transitions : Studio {
    Transitions()
    {
        addLayer(*programScene, oldPicture);
        addLayer(*previewScene, newPicture);
        // Swaps and completions go into one list, so their order can be checked too.
        compositor.setScenesSwappedHook([this] { events << "swapped"; });
    }

    std::unique_ptr<Transition> make(TransitionType type, int durationMs, const StingerConfig& stinger = {})
    {
        auto transition = makeTransition(type, durationMs, stinger);
        // Notes which scene is on air at the moment of completion. "completed on Preview" means
        // the scenes had already changed places, though the swapped hook is still to come.
        transition->setCompletion([this] { events << "completed on " + onAir(); });
        return transition;
    }

    QString onAir() const { return QString::fromStdString(compositor.programScene()->name()); }

    // The two pictures have blue 0 and 255, so they differ in every pixel, and the flipped
    // gradient makes movement visible as well.
    const QImage oldPicture = gradient(0);
    const QImage newPicture = gradient(255).mirrored(true, true);
    QStringList events;
};

TEST_F(Transitions, EveryKindStartsAndEndsExactlyAndHasALookOfItsOwn)
{
    std::map<int, QImage> looks;
    for (int kind = int(TransitionType::Fade); kind <= int(TransitionType::Merge); ++kind) {
        const auto type = TransitionType(kind);
        // A stinger needs a clip and has tests of its own below.
        if (type == TransitionType::Stinger)
            continue;
        SCOPED_TRACE(kind);
        compositor.beginManualTransition(make(type, 1000));
        EXPECT_EQ(compositor.activeTransition()->type(), type);
        // Five seconds pass in a transition of one second, yet nothing moves: a manual transition
        // follows its position, not the clock.
        EXPECT_EQ(tick(5000), oldPicture);
        compositor.setManualTransitionPosition(0.02f);
        // Of the 14400 pixels, fewer than 600 may have changed visibly at two percent of the way.
        EXPECT_LT(differences(tick(), oldPicture, 16), 600) << "no jump at the start";
        compositor.setManualTransitionPosition(0.98f);
        EXPECT_LT(differences(tick(), newPicture, 16), 600) << "no jump at the end";
        compositor.setManualTransitionPosition(0.4f);
        const QImage look = tick();
        EXPECT_EQ(preview(), newPicture);
        compositor.cancelManualTransition();

        for (const auto& [other, otherLook] : looks)
            EXPECT_GT(differences(look, otherLook, 8), 1000) << "against " << other;
        looks[kind] = look;

        compositor.executeTransition(make(type, 1000));
        // 400 of 1000 ms is the position 0.4 set by hand above, so the pictures must match
        // exactly.
        EXPECT_EQ(tick(400), look);
        EXPECT_EQ(tick(600), newPicture);
        EXPECT_EQ(preview(), oldPicture);
        // The finished take left the scenes exchanged. The cut puts the old picture back on air,
        // as the next round expects.
        compositor.executeTransition(std::make_unique<CutTransition>());
        EXPECT_EQ(tick(), oldPicture);
    }
}

TEST_F(Transitions, AWipeComesFromTheSideAskedFor)
{
    // Each point lies 5 pixels from the side where the wipe begins. At 0.2 the wipe has uncovered
    // 32 columns or 18 rows, so the point is already new.
    const std::pair<WipeDirection, QPoint> cases[] = {{WipeDirection::LeftToRight, {5, 45}},
                                                      {WipeDirection::RightToLeft, {155, 45}},
                                                      {WipeDirection::TopToBottom, {80, 5}},
                                                      {WipeDirection::BottomToTop, {80, 85}}};
    for (const auto& [direction, uncovered] : cases) {
        compositor.beginManualTransition(std::make_unique<WipeTransition>(500, direction));
        compositor.setManualTransitionPosition(0.2f);
        const QImage picture = tick();
        EXPECT_EQ(picture.pixelColor(uncovered), newPicture.pixelColor(uncovered));
        // Old and new differ everywhere, so the count of differences is the uncovered area, a
        // fifth of 14400 or 2880 pixels.
        EXPECT_EQ(differences(picture, oldPicture), kSize.width() * kSize.height() / 5);
        compositor.cancelManualTransition();
    }
}

TEST_F(Transitions, EachTakeSwapsOnceHoweverItEnds)
{
    compositor.executeTransition(make(TransitionType::Fade, 1000));
    compositor.setManualTransitionPosition(1);
    compositor.cancelManualTransition();
    EXPECT_TRUE(compositor.isTransitioning()) << "the T-bar has no say in an automatic transition";

    // Starting a take while the fade is running completes the fade first, swap included. The
    // wipe's negative duration then counts as over at the next tick.
    compositor.executeTransition(make(TransitionType::Wipe, -5));
    EXPECT_EQ(events, QStringList({"completed on Preview", "swapped"}));
    EXPECT_EQ(tick(), oldPicture);
    EXPECT_EQ(events.mid(2), QStringList({"completed on Program", "swapped"}));

    events.clear();
    compositor.beginManualTransition(make(TransitionType::Fade, 500));
    compositor.setManualTransitionPosition(0.9f);
    compositor.cancelManualTransition();
    // Nothing is running after the cancel, so this must not bring about a swap.
    compositor.finishTransition();
    EXPECT_EQ(tick(), oldPicture);
    EXPECT_TRUE(events.isEmpty());

    compositor.beginManualTransition(std::make_unique<FadeTransition>(500));
    // A position beyond the end takes at once, without waiting for a tick. This fade was made
    // without a completion, so only the swap is recorded.
    compositor.setManualTransitionPosition(1.2f);
    EXPECT_EQ(events, QStringList("swapped"));
    EXPECT_EQ(tick(), newPicture);
}

TEST_F(Transitions, ACompletionMayStartTheNextTransition)
{
    auto first = makeTransition(TransitionType::Cut, 0);
    // The compositor is entered again from within its own completion, and must not lose the fade
    // that is started there.
    first->setCompletion([this] { compositor.executeTransition(make(TransitionType::Fade, 100)); });
    compositor.executeTransition(std::move(first));
    EXPECT_EQ(tick(), newPicture);
    EXPECT_EQ(tick(100), oldPicture);
}

TEST_F(Transitions, OverlaysStayPutAndTheScenesStayLive)
{
    compositor.setOverlayChannelSource(0, addInput(filled(Qt::white))->id());
    tick(300);
    compositor.beginManualTransition(make(TransitionType::Slide, 500));
    compositor.setManualTransitionPosition(0.5f);
    EXPECT_EQ(tick().pixelColor(142, 10), QColor(Qt::white));

    // The layer joins the incoming scene halfway through the slide and must be visible at the next
    // tick, so the scene cannot have been frozen into a still at the start.
    addLayer(*previewScene, filled(Qt::red, {16, 9}));
    EXPECT_EQ(tick().pixelColor(142, 80), QColor(Qt::red));
}

/// A clip of one second whose upper half is red and then, from its middle on, white. The lower half is transparent.
struct Stinger : Transitions {
    /// Ticks until the decoder has caught up.
    bool shows(const QColor& cover, const QImage& beneath)
    {
        // The clock stands still while waiting. The point in the upper half must show the clip,
        // and the one in the lower half exactly the picture beneath.
        return waitFor([&] {
            const QImage picture = tick();
            return isNear(picture.pixelColor(80, 10), cover) && picture.pixel(80, 80) == beneath.pixel(80, 80);
        });
    }

    // Rows above 18 of 36 are opaque, and green and blue join red from 0.5 seconds on. The codec
    // and pixel format are chosen to keep the alpha channel, without which the lower half would
    // cover the picture.
    const StingerConfig config{
        .path = makeClip("stinger.mov", {.video = "color=size=64x36:rate=30,format=rgba,"
                                                  "geq=r=255:g=255*gte(T\\,0.5):b=255*gte(T\\,0.5):a=255*lt(Y\\,18)",
                                         .encoding = {"-c:v", "qtrle", "-pix_fmt", "argb"}}),
        .swapPoint = 0.25f};
};

TEST_F(Stinger, PlaysItsWholeClipOverThePictureAndCutsAtTheSwapPoint)
{
    compositor.executeTransition(make(TransitionType::Stinger, 100, config));
    // The 100 ms asked for give way to the clip's own 1000 once it has been opened. Until then the
    // old picture stays on air without a gap.
    ASSERT_TRUE(waitFor([&] {
        EXPECT_EQ(tick(), oldPicture);
        return compositor.activeTransition()->durationMs() == 1000;
    }));

    // From here the clock reads 200, 300, 900 and 1000 ms. The cut at 0.25 falls between the first
    // two, and white begins at 500.
    tick(200);
    EXPECT_TRUE(shows(Qt::red, oldPicture));
    tick(100);
    EXPECT_TRUE(shows(Qt::red, newPicture));
    tick(600);
    EXPECT_TRUE(shows(Qt::white, newPicture));
    // The cut at the swap point changes only what is drawn. The scenes themselves change places
    // when the clip ends.
    EXPECT_EQ(preview(), newPicture);
    EXPECT_TRUE(events.isEmpty());

    EXPECT_EQ(tick(100), newPicture);
    EXPECT_EQ(onAir(), "Preview");
}

TEST_F(Stinger, FollowsTheTBarBothWays)
{
    compositor.beginManualTransition(make(TransitionType::Stinger, 500, config));
    compositor.setManualTransitionPosition(0.99f);
    EXPECT_TRUE(shows(Qt::white, newPicture));
    // Moving back across both the swap point and the middle of the clip must bring back the red
    // frames and the old picture.
    compositor.setManualTransitionPosition(0.1f);
    EXPECT_TRUE(shows(Qt::red, oldPicture));
    compositor.setManualTransitionPosition(0);
    EXPECT_EQ(tick(), oldPicture);
}

TEST_F(Transitions, AStingerWithAnUnreadableClipStillTakes)
{
    compositor.executeTransition(make(TransitionType::Stinger, 500, {.path = "missing.mov"}));
    ASSERT_TRUE(waitFor([] { return logged("cannot read clip path=missing.mov"); }));
    // 300 of 500 ms is already past the swap point, so the new picture shows without a cover. The
    // full time must still pass before the take completes.
    time.advance(std::chrono::milliseconds(300));
    EXPECT_TRUE(waitFor([&] { return tick() == newPicture; }));
    tick(200);
    EXPECT_EQ(events, QStringList({"completed on Preview", "swapped"}));
}

} // namespace
} // namespace sorvane::test
