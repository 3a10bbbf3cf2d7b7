/*
 * Works the real main window by clicks, keys and menu entries, and judges it by the colours in its
 * pictures, its geometry and the state of its engine. Inputs of one plain colour land on preview
 * and a cut takes them to program, so a colour tells which picture a view shows. Menus and dialogs
 * are handled by a callback registered before the click that opens them. The last two tests do
 * without the fixture, as they need a window that has not ticked and the tool-bar menus on their
 * own.
 */
#include "app/WindowFixture.h"

#include "app/monitors/MonitorPanel.h"
#include "app/monitors/TextureView.h"
#include "engine/SceneCompositor.h"
#include "project/panels/SnapshotPanel.h"
#include "support/Clips.h"
#include "support/Desktop.h"
#include "support/FakeSource.h"
#include "ui/properties/InputPropertiesDialog.h"

#include <QMenu>
#include <QScreen>

namespace sorvane::test {
namespace {

using testing::ElementsAre;
using Window = WindowFixture;

/// Opens a tool-bar menu and chooses the entry that starts with @p choice. Returns the texts of all its entries.
QStringList choose(const QWidget& window, const QString& button, const QString& choice)
{
    QStringList texts;
    // The list is returned straight after the click, so the callback has to run while the click is
    // still in progress. If no entry starts with the choice, nothing is triggered and the texts
    // still come back.
    const auto watch = whenOpened<QMenu>([&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            texts.append(action->text());
            if (action->text().startsWith(choice))
                action->trigger();
        }
        // Triggering an action from code does not close its menu, so that is done here.
        menu.close();
    });
    click(window, button);
    return texts;
}

TEST_F(Window, TheFullScreenOutputShowsTheProgramUntilEscape)
{
    addColor(Qt::red);
    production().cut();
    ASSERT_TRUE(programShows(Qt::red));
    addColor(Qt::green);

    const QString screen = QGuiApplication::primaryScreen()->name();
    EXPECT_THAT(choose(window, "Plein écran ▼", "Moniteur 1"),
                ElementsAre("Moniteur 1 — Principal : " + screen + " (1920×1080)"));
    TextureView* output = window.externalOutput().window();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(viewShows(*output, Qt::red));

    // The window system grants activation some time later, so the keys are sent once it has
    // arrived.
    output->activateWindow();
    ASSERT_TRUE(waitFor([&] { return output->isActiveWindow(); }));
    QTest::keyClick(output, Qt::Key_F1);
    EXPECT_TRUE(viewShows(*output, Qt::green));

    QTest::keyClick(output, Qt::Key_Escape);
    EXPECT_FALSE(window.externalOutput().isOpen());

    click(window, "Externe");
    EXPECT_EQ(choose(window, "Plein écran ▼", "Fermer").size(), 3);
    EXPECT_FALSE(window.externalOutput().isOpen());
}

TEST_F(Window, BothRoutesToTheScreenKeepThePictureUprightAndInProportion)
{
    for (const TextureView::Route route : {TextureView::Route::OpenGL, TextureView::Route::ReadBack}) {
        TextureView view(Qt::gray, route);
        view.resize(320, 320);
        view.show();
        QObject::connect(&window.renderLoop(), &RenderLoop::previewChanged, &view, &TextureView::showTexture);
        const SourceId id = production().registry().nextId();
        production().addSourceAsScene(std::make_shared<FakeSource>(id, "Flag", twoToneImage(Qt::blue, Qt::red)));

        EXPECT_TRUE(viewShows(view, Qt::blue, {0, 0}));
        EXPECT_TRUE(viewShows(view, Qt::red, {1, 1}));
        // A 16:9 picture 320 wide is 180 high, which leaves (320 - 180) / 2 = 70 rows above it.
        // Row 69 is therefore the last one in the background colour.
        EXPECT_EQ(view.pictureRect(), QRect(0, 70, 320, 180));
        EXPECT_THAT(view.grab().toImage().pixelColor(160, 69), ColorNear(Qt::gray, 0));
    }
}

TEST_F(Window, AMonitorPaintsTheLastPictureOnceThePicturesStop)
{
    TextureView& preview = window.view().previewMonitor().view();
    // A plain colour changes the picture once and then brings nothing new, so a missed repaint is
    // not made up for by a later one. The second colour cannot pass on what the first left on the
    // screen.
    for (const QColor color : {Qt::red, Qt::blue}) {
        addColor(color);
        EXPECT_TRUE(screenShows(preview, color));
    }
}

TEST_F(Window, EachMonitorShowsItsOwnPictureWhetherTheTwoDifferOrLookAlike)
{
    TextureView& preview = window.view().previewMonitor().view();
    TextureView& program = window.view().programMonitor().view();
    addColor(Qt::red);
    production().cut();
    ASSERT_TRUE(programShows(Qt::red));
    const std::shared_ptr<ISource> cover = addColor(Qt::blue);
    addColor(Qt::green);
    ASSERT_TRUE(viewShows(preview, Qt::green));
    ASSERT_TRUE(viewShows(program, Qt::red));

    // Over the whole picture, the overlay makes the two alike.
    compositor().setOverlayChannelSource(0, cover->id());
    compositor().setOverlayChannelTransform(0, LayerTransform());
    EXPECT_TRUE(viewShows(preview, Qt::blue));
    EXPECT_TRUE(viewShows(program, Qt::blue));

    // Once the overlay goes the pictures part again, and a monitor that stayed on the shared one
    // would still be blue.
    compositor().setOverlayChannelSource(0, kNoSource);
    EXPECT_TRUE(viewShows(preview, Qt::green));
    EXPECT_TRUE(viewShows(program, Qt::red));
}

TEST_F(Window, ShutdownStopsEverythingAndLaterCommandsAreHarmless)
{
    const std::shared_ptr<ISource> input = addColor(Qt::red);
    window.onToggleFullscreen();
    // With the bar left at 0.5, the shutdown comes in the middle of a fade.
    production().moveTBar(0.5f, TransitionType::Fade);
    runTicks();

    window.shutdownEngine();
    EXPECT_FALSE(window.externalOutput().isOpen());
    EXPECT_EQ(input->state(), SourceState::Idle);

    for (const char* text : {"Couper", "Quick Play", "FTB", "GO", "Cut", "×", "+ Ajouter une entrée"})
        click(window, text);
    window.grab();
    EXPECT_FALSE(window.engineInitialised());
}

TEST_F(Window, FitsASmallScreenHoweverManyInputsThereAre)
{
    for (int count = 0; count < 12; ++count) {
        const SourceId id = production().registry().nextId();
        production().addSourceAsScene(std::make_shared<FakeSource>(id, std::string(300, 'W')));
    }
    runTicks();
    EXPECT_LE(window.minimumSizeHint().width(), 1366);
    EXPECT_LE(window.minimumSizeHint().height(), 768 - 30); // Less a title bar.
}

/// Whether the window put at @p place, once a window manager adds its title bar there and moves the window below it,
/// lies within @p screen and in the middle of @p owner.
testing::AssertionResult opensWholeOver(QRect place, const QWidget& owner, QSize screen)
{
    constexpr int kTitleBar = 30;
    // The title bar takes the top 30 rows and pushes the content down, so the frame reaches 30
    // rows further: a dialog 300 high at row 20 ends at row 349.
    const QRect framed(place.topLeft(), place.size() + QSize(0, kTitleBar));
    if (!QRect(QPoint(), screen).contains(framed))
        return testing::AssertionFailure() << "with its title bar it spans " << framed.left() << ',' << framed.top()
                                           << " to " << framed.right() << ',' << framed.bottom();
    const QPoint offset = framed.center() - owner.frameGeometry().center();
    // The added bar moves the centre down by 15, so a dialog centred exactly is already 15 off.
    // The limit of 30 leaves as much again.
    if (offset.manhattanLength() > kTitleBar)
        return testing::AssertionFailure() << "it opens " << offset.x() << ',' << offset.y() << " off the middle";
    return testing::AssertionSuccess();
}

TEST_F(Window, OnASmallScreenTheSnapshotsAndThePropertiesOpenWholeOverTheWindow)
{
    constexpr QSize kScreen{1366, 768};
    const SmallScreen screen(kScreen);
    window.setGeometry(QRect(QPoint(), kScreen));
    addColor(Qt::red);

    trigger(window, "&Snapshots");
    const auto* snapshots = window.findChild<SnapshotPanel*>();
    ASSERT_TRUE(snapshots && waitFor([&] { return snapshots->isVisible(); }));
    EXPECT_TRUE(opensWholeOver(snapshots->frameGeometry(), window, kScreen)) << "snapshots";

    // If the dialog never opens, this stays empty at the origin, far from the middle of the
    // window, and the last check fails.
    QRect properties;
    const auto watch = whenOpened<InputPropertiesDialog>([&](InputPropertiesDialog& dialog) {
        properties = dialog.frameGeometry();
        dialog.reject();
    });
    click(card(1), "⚙");
    EXPECT_TRUE(opensWholeOver(properties, window, kScreen)) << "properties";
}

TEST(WindowBeforeItsFirstTick, IgnoresCommands)
{
    // No tick has passed, so the commands find nothing to act on. The handlers are called
    // directly, and the menu entry at the end must add no input either.
    MainWindow window;
    window.onShowInputSelect();
    window.onInputGearClicked(1);
    window.onCutRequested();
    window.onFtbRequested();
    window.onTBarPositionChanged(1.0f);
    trigger(window, "Add &Clock");
    EXPECT_EQ(window.production().registry().size(), 0u);
}

TEST(RecentProjectsMenu, ListsAtMostTenRecentProjects)
{
    QMainWindow window;
    ExternalOutput output(window);
    ToolBarMenus menus(output, window);
    EXPECT_EQ(menus.recentProjectsMenu().back().text, "(moteur projet indisponible)");

    QStringList recent;
    menus.setRecentProjectsProvider([&] { return recent; });
    EXPECT_EQ(menus.recentProjectsMenu().back().text, "(Aucun projet récent)");

    // The ampersand must come out doubled, or the menu would take it as a shortcut mark, and the
    // %1 must survive the building of the text. Of the twelve paths the tenth is the last listed.
    recent.fill("/shows/Q&A %1.sorvane", 12);
    const MenuEntry last = menus.recentProjectsMenu().back();
    EXPECT_EQ(last.text, "&10  /shows/Q&&A %1.sorvane");

    QString opened;
    QObject::connect(&menus, &ToolBarMenus::openProjectRequested, [&](const QString& path) { opened = path; });
    last.action();
    EXPECT_EQ(opened, recent[9]);
}

} // namespace
} // namespace sorvane::test
