/*
 * Drives a shown transition bar through its buttons, context menus and T-bar, and checks what it
 * signals. The fixture records requests and T-bar positions in the order they are emitted, so a
 * test acts first and then compares the whole list, which also catches signals that should not
 * have come. Buttons are found by their present label, and labels change with the duration and the
 * clip, so earlier steps decide which text a later step must use.
 */
#include "ui/transitions/TransitionBar.h"

#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"
#include "ui/transitions/TBarWidget.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace sorvane {
namespace {

using test::click;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

struct TransitionControls : testing::Test {
    TransitionControls()
    {
        QObject::connect(&bar, &TransitionBar::transitionRequested,
                         [this](TransitionType type, int duration) { requests.emplace_back(type, duration); });
        QObject::connect(&bar, &TransitionBar::tbarPositionChanged, [this](float at) { positions.push_back(at); });
        bar.show();
    }

    QPushButton& button(const QString& text) { return *test::findByText<QPushButton>(bar, text); }
    TBarWidget& tbar() { return *bar.findChild<TBarWidget*>(); }

    void chooseFromMenu(const QString& buttonText, const QString& entry)
    {
        // Set up before the signal is emitted and kept until the call returns, so that it is in
        // place when the menu opens.
        const auto watch = test::whenOpened<QMenu>([&](QMenu& menu) {
            test::trigger(menu, entry);
            menu.close();
        });
        emit button(buttonText).customContextMenuRequested({});
    }

    TransitionBar bar;
    std::vector<std::pair<TransitionType, int>> requests;
    std::vector<float> positions;
};

TEST_F(TransitionControls, QuickPlayRunsTheChosenTypeAndDuration)
{
    click(bar, "Quick Play");
    // The duration is shared: set from Wipe's menu, it leaves Fade chosen but makes the next
    // request Fade 1500.
    chooseFromMenu("Wipe 500", "1500 ms");
    click(bar, "Quick Play");
    click(bar, "CubeZoom 1500");
    // Picking the duration already ticked, from the menu of a type that is not chosen, changes
    // neither: CubeZoom 1500 stays.
    chooseFromMenu("Fade 1500", "1500 ms  ✓");
    click(bar, "Quick Play");
    EXPECT_THAT(requests, ElementsAre(Pair(TransitionType::Fade, 500), Pair(TransitionType::Fade, 1500),
                                      Pair(TransitionType::CubeZoom, 1500)));
}

TEST_F(TransitionControls, StingerNeedsAClip)
{
    const QSignalSpy changes(&bar, &TransitionBar::stingerConfigChanged);
    const auto watch = test::whenOpened<QMenu>([](QMenu& menu) {
        EXPECT_FALSE(test::findByText<QAction>(menu, "Preview Stinger")->isEnabled());
        test::trigger(menu, "Load Stinger..."); // cancelled
        menu.close();
    });
    click(bar, "Stinger");
    EXPECT_EQ(bar.currentType(), TransitionType::Fade);
    EXPECT_THAT(changes, IsEmpty());

    // A later QString::arg would replace the "%1" if the path were already in the string. The
    // label keeps 11 of the file name's 13 characters before the ellipsis.
    const QString path = "/clips/opening%1.mov";
    const QString label = "Stinger ✓ opening%1.m…";
    test::prompts().paths = {{path}};
    chooseFromMenu("Stinger", "Load Stinger...");
    EXPECT_EQ(bar.currentType(), TransitionType::Stinger);
    chooseFromMenu(label, "75%");
    EXPECT_THAT(changes, ElementsAre(QVariantList{path, 0.5f}, QVariantList{path, 0.75f}));
    EXPECT_EQ(button(label).toolTip(), "Stinger: " + path + "\nSwap Point: 75%");

    click(bar, "Merge 500");
    // A preview requests a stinger at the bar's 500 ms but leaves Merge as the chosen type.
    chooseFromMenu(label, "Preview Stinger");
    EXPECT_THAT(requests, ElementsAre(Pair(TransitionType::Stinger, 500)));
    EXPECT_EQ(bar.currentType(), TransitionType::Merge);
}

TEST_F(TransitionControls, QuickInputHighlightWaitsForTheOwner)
{
    const auto isLit = [this](const QString& text) { return button(text).property("selected").toBool(); };
    const QSignalSpy selected(&bar, &TransitionBar::inputSelected);
    click(bar, "5");
    EXPECT_THAT(selected, ElementsAre(QVariantList{4}));
    EXPECT_TRUE(isLit("1") && !isLit("5"));

    // Labels count from 1 and indices from 0, so 4 lights "5"; 8 and -1 then leave it lit.
    for (const int index : {4, 8, -1})
        bar.setSelectedInput(index);
    EXPECT_TRUE(isLit("5") && !isLit("1"));
}

TEST_F(TransitionControls, TBarFollowsTheLeftButtonAndReportsEachEndOnce)
{
    ASSERT_EQ(tbar().width(), 122);
    QTest::mouseClick(&tbar(), Qt::RightButton, {}, {61, 20});
    // The press at 61, half of the width 122, reports 0.5. The pointer then runs far past the end,
    // yet 1.0 is reported once.
    test::drag(tbar(), {61, 20}, {461, 20});
    test::drag(tbar(), {12, 20}, {-100, 20});
    EXPECT_THAT(positions, ElementsAre(0.5f, 1.0f, 0.0f));
}

TEST_F(TransitionControls, ResetEndsTheDragSoThatOneSweepMakesOneTransition)
{
    // Connected after the fixture's recorder, so 1.0 is recorded before the reset runs. The reset
    // itself reports no 0.0.
    QObject::connect(&bar, &TransitionBar::tbarPositionChanged, [this](float at) {
        if (at >= 1.0f)
            bar.resetTBar();
    });
    test::drag(tbar(), {61, 20}, {461, 20});
    EXPECT_THAT(positions, ElementsAre(0.5f, 1.0f));
    EXPECT_EQ(tbar().position(), 0.0f);
}

TEST_F(TransitionControls, ButtonsGiveWayOnlyWhenRoomIsShort)
{
    // The display applies sizes in its own time: the one the window was shown at can still come after this one,
    // until the window is on the screen, and this one takes a moment too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.resize(bar.width(), 600);
    ASSERT_TRUE(test::waitFor([&] { return bar.height() == 600; }));
    QApplication::processEvents();
    EXPECT_EQ(button("Quick Play").height(), 34);
    EXPECT_EQ(button("Stinger").height(), 32);
    EXPECT_LT(bar.minimumSizeHint().height(), 350);
}

} // namespace
} // namespace sorvane
