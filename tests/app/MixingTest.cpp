/*
 * Runs the mixer as an operator would, with cuts, fades, wipes, the T-bar, overlays and locks, and
 * checks the pixels of preview and program together with the tally. The tally holds input numbers,
 * while sendToPreview() and previewIndex() go by scene index from 0. A new input goes to preview,
 * and a cut puts it on air, which is how most tests set their starting point.
 */
#include "app/WindowFixture.h"

#include "engine/SceneCompositor.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"
#include "ui/inputs/InputSelectDialog.h"
#include "ui/transitions/TBarWidget.h"

#include <QLabel>
#include <QSignalSpy>

namespace sorvane::test {
namespace {

// Points are fractions of the picture's width and height; these two are the centres of the upper
// and lower half of a two-tone clip.
constexpr QPointF kTop{0.5, 0.25};
constexpr QPointF kBottom{0.5, 0.75};
constexpr QPointF kOverlayCorner{0.89, 0.11};
// One hour, so that a transition cannot run out by itself during a test.
constexpr int kEndlessMs = 3'600'000;

class Mixing : public WindowFixture {
protected:
    /// Red on air as input 1, and green on preview as input 2.
    void putRedOnAirAndGreenOnPreview()
    {
        addColor(Qt::red);
        production().cut();
        ASSERT_TRUE(programShows(Qt::red));
        addColor(Qt::green);
    }

    TBarWidget& tBar() { return *window.findChild<TBarWidget*>(); }
    // Position 0 is the left edge; 1.0 gives x equal to the width, one pixel past the last column.
    QPoint onTBar(double position) { return {int(tBar().width() * position), tBar().height() / 2}; }
};

TEST_F(Mixing, AnOperatorRunsAShow)
{
    // Two seconds long, so that the counter passes 00:01 / 00:02, which is waited for below.
    const QString clip = makeClip("clip.mp4", {.video = twoToneVideo("blue", "yellow"), .seconds = 2.0});
    EXPECT_TRUE(programShows(Qt::black));
    EXPECT_EQ(tally(), Tally());

    addThroughDialog(InputType::Color);
    EXPECT_TRUE(previewShows(Qt::red));
    EXPECT_EQ(tally(), (Tally{.preview = 1}));

    click(window, "Couper");
    ASSERT_TRUE(programShows(Qt::red));
    EXPECT_EQ(tally(), (Tally{.program = 1}));

    prompts().paths = {{clip}};
    addThroughDialog(InputType::Video, [](InputSelectDialog& dialog) { click(dialog, "Parcourir…"); });
    EXPECT_TRUE(previewShows(Qt::blue, kTop));
    EXPECT_TRUE(previewShows(Qt::yellow, kBottom));
    EXPECT_EQ(tally(), (Tally{.preview = 2, .program = 1}));
    EXPECT_TRUE(waitFor([&] { return findByText<QLabel>(window, "00:01 / 00:02"); }));

    click(window, "Quick Play");
    ASSERT_TRUE(tallyBecomes({.preview = 1, .program = 2}));
    EXPECT_TRUE(programShows(Qt::blue, kTop));
    EXPECT_TRUE(programShows(Qt::yellow, kBottom));

    QTest::mousePress(&tBar(), Qt::LeftButton, {}, onTBar(0.5));
    // Halfway from blue to red, each contributes half of 255, about 128. The tally changes only
    // once the transition is complete.
    EXPECT_TRUE(programShows({128, 0, 128}, kTop));
    EXPECT_EQ(tally(), (Tally{.preview = 1, .program = 2}));
    // Beyond its end the hand moves on, and must not start the next transition.
    for (const double position : {1.0, 0.7, 1.0})
        QTest::mouseMove(&tBar(), onTBar(position));
    QTest::mouseRelease(&tBar(), Qt::LeftButton, {}, onTBar(1.0));
    EXPECT_TRUE(programShows(Qt::red, kTop));
    // The two inputs have changed places once; a second transition set off by the extra moves
    // would have disturbed this.
    EXPECT_EQ(tally(), (Tally{.preview = 2, .program = 1}));

    click(card(2), "3");
    // Sampled slightly higher, at 0.06 of the height, to hit the clip's blue upper half.
    EXPECT_TRUE(programShows(Qt::blue, kOverlayCorner - QPointF(0, 0.05)));
    EXPECT_TRUE(programShows(Qt::red));
    EXPECT_TRUE(card(2).isOverlayActive(3));

    click(window, "FTB");
    ASSERT_TRUE(tallyBecomes({.preview = 1}));
    EXPECT_TRUE(programShows(Qt::black));

    prompts().buttons = {QMessageBox::Yes};
    click(card(2), "×");
    EXPECT_TRUE(programShows(Qt::black, kOverlayCorner - QPointF(0, 0.05)));
    EXPECT_EQ(production().registry().listedSources().size(), 1u);
    EXPECT_EQ(tally(), (Tally{.preview = 1}));

    QSignalSpy exits(&window, &MainWindow::exitRequested);
    trigger(window, "E&xit");
    EXPECT_EQ(QList<QVariantList>(exits), QList<QVariantList>{{0}});
}

TEST_F(Mixing, BlankScenesAreReusedButNeverTheOneOnAirNorAnOperatorsOwn)
{
    // An input that is merely called Blank must not count as a blank scene, or the next input
    // would replace it.
    addColor(Qt::red)->setProperty("name", "Blank");
    EXPECT_EQ(production().scenes().size(), 2u);

    addColor(Qt::green);
    // Scene 1 is blank but on air, so green gets a new scene, index 2, and red stays in scene 0.
    EXPECT_EQ(production().previewIndex(), 2);
    EXPECT_EQ(production().inputForScene(0), 1);

    production().cut();
    ASSERT_TRUE(tallyBecomes({.program = 2}));
    // The cut took scene 1 off air, so blue may now fill it, and the count stays at three.
    production().sendToPreview(1);
    addColor(Qt::blue);
    EXPECT_EQ(production().previewIndex(), 1);
    EXPECT_EQ(production().scenes().size(), 3u);
}

TEST_F(Mixing, FadeToBlackDuringATransitionEndsOnBlack)
{
    putRedOnAirAndGreenOnPreview();
    production().transition(TransitionType::Wipe, kEndlessMs);
    // The wipe would last an hour, so black within the wait means that the fade cut it short.
    production().fadeToBlack();

    ASSERT_TRUE(tallyBecomes({.preview = 2}));
    EXPECT_TRUE(programShows(Qt::black));
}

TEST_F(Mixing, ACardsCutDuringATransitionEndsOnThatInput)
{
    putRedOnAirAndGreenOnPreview();
    addColor(Qt::blue);
    production().transition(TransitionType::Fade, kEndlessMs);
    click(card(2), "Cut");
    runTicks();

    // Green replaces red at once, and blue, which was fading in, stays on preview.
    EXPECT_EQ(tally(), (Tally{.preview = 3, .program = 2}));
    EXPECT_TRUE(programShows(Qt::green));
}

TEST_F(Mixing, AnInputRemovedDuringATransitionLeavesAirAndTheTransitionEnds)
{
    // Long enough to remove an input after one tick, short enough for the transition to end within
    // the wait.
    constexpr int kTransitionMs = 500;
    struct Case {
        int removed;
        QColor after;
        Tally tally;
    };
    // Without red, green moves up to number 1 and takes the air. Without green, the program goes
    // black and red, still 1, ends up on preview.
    for (const auto& [removed, after, tallied] :
         {Case{1, Qt::green, {.program = 1}}, Case{2, Qt::black, {.preview = 1}}}) {
        putRedOnAirAndGreenOnPreview();
        production().transition(TransitionType::Fade, kTransitionMs);
        runTicks(1);
        production().removeSource(production().input(removed)->id());
        EXPECT_TRUE(programShows(after)) << "input " << removed << " removed";
        EXPECT_TRUE(tallyBecomes(tallied)) << "input " << removed << " removed";
        // The input left over is number 1 in both cases; removing it empties the list for the next
        // round.
        production().removeSource(production().input(1)->id());
        ASSERT_TRUE(names().isEmpty());
    }
}

TEST_F(Mixing, TheTBarBroughtBackLeavesTheProgramAsItWas)
{
    putRedOnAirAndGreenOnPreview();
    production().moveTBar(0.5f, TransitionType::Wipe);
    // At half way the wipe has uncovered green on the left, at 0.1, while red still stands at 0.9.
    EXPECT_TRUE(programShows(Qt::green, {0.1, 0.5}));
    EXPECT_TRUE(programShows(Qt::red, {0.9, 0.5}));

    production().moveTBar(0.0f, TransitionType::Wipe);
    EXPECT_TRUE(programShows(Qt::red, {0.1, 0.5}));
    EXPECT_EQ(tally(), (Tally{.preview = 2, .program = 1}));
}

TEST_F(Mixing, ALockHoldsAgainstGoCutAndCloseButNotAgainstTheQuickInputs)
{
    putRedOnAirAndGreenOnPreview();
    addColor(Qt::blue);
    click(card(2), "🔓");

    // The signals are emitted directly, so the lock has to hold where they are handled, whatever
    // the buttons allow.
    emit card(2).goClicked(2);
    emit card(2).cutClicked(2);
    emit card(2).closeClicked(2);
    production().sendToPreview(1); // On air already.
    // Index 9 lies past the last scene, so the request changes nothing.
    production().sendToPreview(9);
    runTicks();
    EXPECT_EQ(tally(), (Tally{.preview = 3, .program = 1}));
    // Not even the confirmation was asked for when the locked card was closed.
    EXPECT_TRUE(prompts().messages.empty());

    production().selectQuickInput(2);
    EXPECT_EQ(tally(), (Tally{.preview = 2, .program = 1}));
}

TEST_F(Mixing, TheFeedServesEveryTickAndSharesAnUnchangedPicture)
{
    putRedOnAirAndGreenOnPreview();
    runTicks();
    std::vector<FramePtr> frames;
    // Declared after the frames, so it is destroyed first and ends the connection before the
    // vector it fills is gone.
    const QObject consumer;
    QObject::connect(&window.programFeed(), &ProgramFeed::frameReady, &consumer,
                     [&](const FramePtr& frame) { frames.push_back(frame); });
    // Two ticks give the two frames compared below: a new sequence number and a later time, but
    // the same picture data.
    runTicks(2);

    EXPECT_EQ(frames[1]->sequence, frames[0]->sequence + 1);
    EXPECT_GT(frames[1]->ptsUs, frames[0]->ptsUs);
    EXPECT_EQ(frames[1]->data, frames[0]->data);

    compositor().setOutputSize(1280, 720);
    // Frames of the old size may still arrive first, so the latest one is checked until the new
    // width shows.
    EXPECT_TRUE(waitFor([&] { return frames.back()->width == 1280; }));
    EXPECT_THAT(programPixel({1, 1}), ColorNear(Qt::red, 0));
    EXPECT_TRUE(waitFor([&] { return findByText<QLabel>(window, "1280x720p60"); }));
}

} // namespace
} // namespace sorvane::test
