#include "app/WindowFixture.h"

#include "output/panels/OutputPanel.h"
#include "project/panels/SnapshotPanel.h"
#include "support/Desktop.h"
#include "ui/strip/InputStripPanel.h"

#include <QDialog>
#include <QDockWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>

#include <set>

namespace sorvane::test {
namespace {

/// The main window and every window it opens, on a desktop with a window manager, on a laptop's screen and on a
/// full-HD one.
class Desktop : public WindowFixture, public testing::WithParamInterface<QSize> {
protected:
    Desktop() : m_windowManager(GetParam()) {}

    /// Fills a laptop's screen, as an operator does; on a larger one the window keeps its size, off in one corner, so
    /// that a window placed by the screen alone shows.
    testing::AssertionResult placeMainWindow()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (!waitFor([&] { return frameOf(window) != window.geometry(); }))
            return testing::AssertionFailure() << "the window manager gives the main window no frame";
        // Asked again until it holds: a window manager that is still taking the window on may overlook a request.
        const bool placed = waitFor([&] {
            const QRect framed = frameOf(window);
            if (area.width() < 1600) {
                if (window.isMaximized() && area.contains(framed))
                    return true;
                window.showMaximized();
            } else {
                if (framed.bottomRight() == area.bottomRight())
                    return true;
                window.move(area.bottomRight() - QPoint(framed.width() - 1, framed.height() - 1));
            }
            return false;
        });
        if (placed)
            return testing::AssertionSuccess();
        const QRect framed = frameOf(window);
        return testing::AssertionFailure()
               << "the main window stays at " << framed.left() << ',' << framed.top() << " to " << framed.right() << ','
               << framed.bottom() << (window.isMaximized() ? ", maximised" : "");
    }

    /// Opens a window with @p open and, once the window manager has framed and placed it, gives its frame to
    /// @p check and closes it. @p open may run the window's own event loop.
    void whenPlaced(const std::function<void()>& open, const std::function<void(QWidget&)>& check)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        const std::set<QWidget*> known(before.begin(), before.end());
        bool done = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* candidate : QApplication::topLevelWidgets()) {
                if (known.contains(candidate) || !isPlaced(*candidate))
                    continue;
                watch.stop();
                check(*candidate);
                if (auto* dialog = qobject_cast<QDialog*>(candidate))
                    dialog->reject();
                else
                    candidate->close();
                done = true;
                return;
            }
        });
        watch.start(2);
        open();
        EXPECT_TRUE(waitFor([&] { return done; })) << "no window opened";
    }

    /// How a window sits over the one that opened it.
    enum class Over {
        Middle, ///< In the middle, as far as the work area lets it be, give or take what Qt guesses of a frame.
        Inside, ///< Anywhere within it, as the floating panels that keep to one side of the main window are.
    };

    /// Whether @p shown lies whole in the screen's work area and over @p owner.
    static testing::AssertionResult liesOver(const QWidget& shown, const QWidget& owner, Over over = Over::Middle)
    {
        constexpr int kLeeway = 64;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect framed = frameOf(shown);
        const QRect under = frameOf(owner);
        QRect middle(QPoint(), framed.size());
        middle.moveCenter(under.center());
        middle.moveTo(std::clamp(middle.left(), area.left(), std::max(area.left(), area.right() + 1 - middle.width())),
                      std::clamp(middle.top(), area.top(), std::max(area.top(), area.bottom() + 1 - middle.height())));
        const bool placed = over == Over::Middle ? (framed.center() - middle.center()).manhattanLength() <= kLeeway
                                                 : under.contains(framed);
        if (area.contains(framed) && placed)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "its frame spans " << framed.left() << ',' << framed.top() << " to " << framed.right() << ','
               << framed.bottom() << ", its owner's " << under.left() << ',' << under.top() << " to " << under.right()
               << ',' << under.bottom();
    }

private:
    /// As the window manager has just drawn it; a widget learns of its frame only once it moves.
    static QRect frameOf(const QWidget& window)
    {
        return window.windowHandle() ? window.windowHandle()->frameGeometry() : window.frameGeometry();
    }

    /// A window that draws its own title bar, as a floating dock does, has no frame to wait for.
    static bool isPlaced(const QWidget& candidate)
    {
        const QWindow* shown = candidate.windowHandle();
        return candidate.isVisible() && !qobject_cast<const QMenu*>(&candidate) && shown && shown->isExposed() &&
               (shown->frameGeometry() != shown->geometry() || shown->flags() & Qt::FramelessWindowHint);
    }

    WindowManager m_windowManager;
};

TEST_P(Desktop, EveryWindowOpensWholeOnTheScreenAndOverTheMainWindow)
{
    ASSERT_TRUE(placeMainWindow());
    addColor(Qt::red);
    // Message boxes and text prompts are real windows here.
    prompt::setResponder(nullptr);
    const auto restore = qScopeGuard([] { prompt::setResponder(&prompts()); });

    OutputPanel& outputs = window.view().outputPanel();
    using enum Over;
    const std::tuple<const char*, std::function<void()>, Over> windows[] = {
        {"&Multiview", [&] { trigger(window, "&Multiview"); }, Middle},
        {"&Scopes", [&] { trigger(window, "&Scopes"); }, Inside},
        {"Production &Clocks", [&] { trigger(window, "Production &Clocks"); }, Inside},
        {"Instant &Replay", [&] { trigger(window, "Instant &Replay"); }, Inside},
        {"Settin&gs...", [&] { trigger(window, "Settin&gs..."); }, Middle},
        {"&Data Sources...", [&] { trigger(window, "&Data Sources..."); }, Middle},
        {"&Snapshots", [&] { trigger(window, "&Snapshots"); }, Middle},
        {"&Script Editor...", [&] { trigger(window, "&Script Editor..."); }, Middle},
        {"&Grille des programmes…", [&] { trigger(window, "&Grille des programmes…"); }, Middle},
        {"&PTZ Control", [&] { trigger(window, "&PTZ Control"); }, Inside},
        {"G&uest Calls...", [&] { trigger(window, "G&uest Calls..."); }, Middle},
        {"&LiveLAN...", [&] { trigger(window, "&LiveLAN..."); }, Middle},
        {"Add &Input...", [&] { trigger(window, "Add &Input..."); }, Middle},
        {"Add &Virtual Set...", [&] { trigger(window, "Add &Virtual Set..."); }, Middle},
        {"Add &Web Page...", [&] { trigger(window, "Add &Web Page..."); }, Middle},
        {"&About Sorvane", [&] { trigger(window, "&About Sorvane"); }, Middle},
        {"Enregistrer la scène...",
         [&] {
             const auto choose = whenOpened<QMenu>([](QMenu& menu) {
                 menu.close();
                 findByText<QAction>(menu, "Enregistrer la scène...")->trigger();
             });
             click(window, "registrer sc ▼");
         },
         Middle},
        {"stream settings", [&] { emit outputs.streamSettingsRequested(); }, Middle},
        {"PlayList", [&] { emit outputs.playlistClicked(); }, Middle},
        {"input properties", [&] { click(card(1), "⚙"); }, Middle},
        {"overlay position", [&] { emit window.view().inputStrip().inputContextActionRequested(1, "position"); },
         Middle},
    };
    for (const auto& [name, open, over] : windows) {
        whenPlaced(open, [&, name = name, over = over](QWidget& shown) {
            EXPECT_TRUE(liesOver(shown, window, over)) << name << ", " << shown.windowTitle().toStdString();
        });
    }
}

TEST_P(Desktop, TheSnapshotPanelStaysOverTheMainWindowOnlyAndNoToolWindowHidesAQuestion)
{
    ASSERT_TRUE(placeMainWindow());
    addColor(Qt::red);
    prompt::setResponder(nullptr);
    const auto restore = qScopeGuard([] { prompt::setResponder(&prompts()); });

    trigger(window, "&Snapshots");
    trigger(window, "&Scopes");
    auto* snapshots = window.findChild<SnapshotPanel*>();
    QDockWidget* scopes = nullptr;
    for (auto* dock : window.findChildren<QDockWidget*>()) {
        if (dock->isFloating() && dock->isVisible())
            scopes = dock;
    }
    ASSERT_TRUE(snapshots && scopes);
    for (const QWidget* tool : {static_cast<QWidget*>(snapshots), static_cast<QWidget*>(scopes)})
        ASSERT_TRUE(waitFor([&] { return stacksAbove(tool->winId(), window.winId()); }));

    const std::pair<const char*, std::function<void()>> askers[] = {
        {"Supprimer l'entrée", [&] { click(card(1), "×"); }},
        {"LiveLAN", [&] { trigger(window, "&LiveLAN..."); }},
        {"Settings", [&] { trigger(window, "Settin&gs..."); }},
    };
    for (const auto& [name, open] : askers) {
        whenPlaced(open, [&, name = name](QWidget& shown) {
            for (const QWidget* under : {static_cast<QWidget*>(snapshots), static_cast<QWidget*>(scopes)}) {
                EXPECT_TRUE(
                    waitFor([&] { return stacksAbove(shown.winId(), under->winId()); }, std::chrono::seconds(5)))
                    << name << " opens under " << under->windowTitle().toStdString();
            }
        });
    }
    EXPECT_EQ(names().size(), 1);

    // Another program's window, brought forward, covers the panel as it covers the main window.
    QWidget other(nullptr, Qt::Window);
    other.setWindowTitle("Another program");
    other.resize(640, 480);
    other.show();
    other.activateWindow();
    EXPECT_TRUE(waitFor([&] { return stacksAbove(other.winId(), snapshots->winId()); }, std::chrono::seconds(5)));
}

TEST_P(Desktop, TheDesignerAndItsGalleryOpenWholeOverTheMainWindow)
{
    ASSERT_TRUE(placeMainWindow());
    whenPlaced([&] { trigger(window, "Add &Designer Template..."); },
               [&](QWidget& designer) {
                   EXPECT_TRUE(liesOver(designer, window)) << "designer";
                   whenPlaced([&] { click(designer, "✨ Modèles"); },
                              [&](QWidget& gallery) { EXPECT_TRUE(liesOver(gallery, designer)) << "gallery"; });
               });
}

INSTANTIATE_TEST_SUITE_P(Screens, Desktop, testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const testing::TestParamInfo<QSize>& screen) {
                             return QString("%1x%2").arg(screen.param.width()).arg(screen.param.height()).toStdString();
                         });

} // namespace
} // namespace sorvane::test
