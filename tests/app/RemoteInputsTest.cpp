/*
 * Checks the inputs that depend on something outside the program: call guests, LAN discovery and
 * web pages. The tests use fixed ports, so these must be free on the machine, except where a test
 * occupies one on purpose to see how the program copes. Dialogs and menus that a test operates
 * through whenOpened() get their handler before the action that opens them. Where the window
 * itself shows no result, the log is searched for it.
 */
#include "app/WindowFixture.h"

#include "app/inputs/BrowserPreviewInput.h"
#include "app/monitors/MonitorPanel.h"
#include "app/monitors/TextureView.h"
#include "engine/SourceRegistry.h"
#include "network/BrowserSource.h"
#include "network/panels/CallManagerDialog.h"
#include "network/panels/LanDialog.h"
#include "support/BrowserLauncher.h"
#include "support/CallGuest.h"
#include "support/HttpClient.h"
#include "ui/inputs/InputSelectDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTcpServer>
#include <QUdpSocket>

namespace sorvane::test {
namespace {

class RemoteInputs : public WindowFixture {
protected:
    // Compares whole names and returns the first match as an index for setPreviewIndex(), or -1 if
    // no scene has the name.
    int sceneNamed(const QString& name)
    {
        const SceneList& scenes = production().scenes();
        for (size_t index = 0; index < scenes.size(); ++index) {
            if (QString::fromStdString(scenes[index]->name()) == name)
                return int(index);
        }
        return -1;
    }
};

TEST_F(RemoteInputs, AGuestIsAnUprightInputWithASceneOfItsOwnUntilItLeaves)
{
    GuestClient guest(8090);
    ASSERT_TRUE(guest.connected());
    // The source is registered some time after the socket connects, hence the wait. The first
    // guest gets id 10000, which is also part of its scene's name.
    ASSERT_TRUE(waitFor([this] { return production().registry().source(10000) != nullptr; }));
    const int scene = sceneNamed("Call: Guest 10000");
    ASSERT_GE(scene, 0);
    EXPECT_TRUE(logged("Call source id=10000 registered"));

    guest.socket.sendBinaryMessage(twoToneJpeg({320, 240}, Qt::red, Qt::blue));
    production().setPreviewIndex(scene);
    // Red has to show in the upper part and blue in the lower one. A picture turned over on its
    // way would swap them.
    EXPECT_TRUE(previewShows(Qt::red, {0.5, 0.2}));
    EXPECT_TRUE(previewShows(Qt::blue, {0.5, 0.8}));

    const size_t scenes = production().scenes().size();
    guest.socket.close();
    ASSERT_TRUE(waitFor([this] { return production().registry().source(10000) == nullptr; }));
    // Only the source goes when the guest leaves. Its scene stays in the list, so the count taken
    // before the close still holds.
    EXPECT_EQ(production().scenes().size(), scenes);
    EXPECT_TRUE(logged("Call source id=10000 removed"));
}

/// Something else holds the call server's usual port when the program starts.
class RemoteInputsOnATakenPort : public RemoteInputs {
protected:
    void SetUp() override
    {
        // The port has to be occupied before the base SetUp() shows the window, or the call server
        // could get it first. If listening fails, the assertion leaves SetUp() and googletest
        // skips the test body.
        ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, 8090));
        RemoteInputs::SetUp();
    }

    QTcpServer squatter;
};

TEST_F(RemoteInputsOnATakenPort, TheGuestPageDialsThePortThatTheCallServerFound)
{
    // With 8090 taken, the call server moves on to the next port, 8091.
    EXPECT_TRUE(logged("CallSessionManager started on ws://0.0.0.0:8091"));
    const HttpReply page = httpRequest(9088, "GET", "/call");
    EXPECT_EQ(page.status, 200);
    // The page is served over HTTP on another port, so it must carry the port that the call server
    // really got. With the usual number in it, a guest would dial the squatter.
    EXPECT_TRUE(page.body.contains("const WS_PORT = 8091;"));
    GuestClient guest(8091);
    EXPECT_TRUE(guest.connected());
}

TEST_F(RemoteInputs, TheCallManagerListsNewGuestsAndPutsThemInAScene)
{
    trigger(window, "G&uest Calls...");
    // This dialog is looked up after trigger() has returned, so it stays open beside the window
    // while the guest connects.
    auto* dialog = window.findChild<CallManagerDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());

    GuestClient guest(8090);
    ASSERT_TRUE(guest.connected());
    auto* guests = dialog->findChild<QListWidget*>();
    ASSERT_TRUE(waitFor([guests] { return guests->count() == 1; }));
    guests->setCurrentRow(0);
    // Counted once the guest is listed, so that the scene it got on arrival is included and a
    // second one would be noticed.
    const size_t scenes = production().scenes().size();
    click(*dialog, "Add to Scene");
    EXPECT_EQ(production().scenes().size(), scenes) << "the guest has a scene already";
    EXPECT_TRUE(logged("Call source 10000 sent to scene"));
}

TEST_F(RemoteInputs, TheLanButtonsSayWhatTheyWouldDoNext)
{
    QUdpSocket squatter;
    // DontShareAddress keeps the program from binding the same port next to this socket, which
    // makes the first start of discovery fail.
    ASSERT_TRUE(squatter.bind(QHostAddress::AnyIPv4, 8190, QUdpSocket::DontShareAddress));
    const auto watch = whenOpened<LanDialog>([&](LanDialog& dialog) {
        click(dialog, "Start Discovery");
        EXPECT_TRUE(findByText<QPushButton>(dialog, "Start Discovery")) << "a failed start changes nothing";
        // Frees the port, so the same button now succeeds and its text changes to the opposite
        // action.
        squatter.close();
        click(dialog, "Start Discovery");
        EXPECT_TRUE(findByText<QPushButton>(dialog, "Stop Discovery"));
        click(dialog, "Start Feed");
        EXPECT_TRUE(findByText<QPushButton>(dialog, "Stop Feed"));
        click(dialog, "Close");
    });
    trigger(window, "&LiveLAN...");
    EXPECT_TRUE(logged("discovery socket bind failed"));
    EXPECT_TRUE(logged("LiveLAN: feed started (1920x1080)"));
}

TEST_F(RemoteInputs, AWebPageInputTakesItsSettingsAndItsCardOffersTheBrowserEntries)
{
    addThroughDialog(InputType::Browser, [](InputSelectDialog& dialog) {
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
            // The address field is recognised by its default text. Should that default change,
            // nothing is filled in and the check of url() fails. The blanks around the new text
            // must be gone from the stored address.
            if (field->text() == "https://duckduckgo.com")
                field->setText("  page.html  ");
        }
    });
    const auto browser = std::dynamic_pointer_cast<BrowserSource>(production().input(1));
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url(), "page.html");
    EXPECT_EQ(browser->category(), "Navigateur Web");
    EXPECT_EQ(browser->info().name, "Web " + std::to_string(browser->id()));

    QStringList entries;
    // Notes every entry, switches the mouse on through its own entry and then closes the menu
    // itself, as no user is there to do it.
    const auto watch = whenOpened<QMenu>([&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            entries << action->text();
            if (action->text() == "Souris activée")
                action->trigger();
        }
        menu.close();
    });
    emit card(1).customContextMenuRequested({5, 5});
    // Only the first eight entries are compared, so others may follow them. The empty texts stand
    // for the separators.
    EXPECT_EQ(entries.mid(0, 8), (QStringList{"Souris activée", "Clavier activé", "", "Précédent", "Suivant",
                                              "Recharger la page", "", "Propriétés…"}));
    EXPECT_TRUE(browser->mouseEnabled());
    EXPECT_FALSE(browser->keyboardEnabled());
}

TEST_F(RemoteInputs, ThePreviewPassesTheMouseAndKeysToThePageOnItsFirstLayer)
{
    ASSERT_TRUE(installBrowserLauncher());
    QFile page("page.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body style='background:#00a000'><input autofocus></body></html>");
    page.close();
    const auto browser =
        std::make_shared<BrowserSource>(production().registry().nextId(), "Web", "page.html", 1920, 1080);
    production().addSourceAsScene(browser);
    // Waits for the link to the browser. Without it, the silence after the first click could come
    // from a missing connection instead of the switched-off mouse.
    ASSERT_TRUE(waitFor([] { return logged("CDP WebSocket connected."); }));

    TextureView& preview = window.view().previewMonitor().view();
    const QPoint centre = preview.pictureRect().center();
    QTest::mouseClick(&preview, Qt::LeftButton, {}, centre);
    EXPECT_FALSE(logged("CDP dispatch mouse")) << "the mouse is off until the operator switches it on";

    browser->setMouseEnabled(true);
    browser->setKeyboardEnabled(true);
    const QRect picture = preview.pictureRect();
    // An offset inside the picture, not the widget: the picture may not start at the widget's
    // corner, so its top left is added for the click.
    const QPoint quarter(picture.width() / 4, picture.height() / 2);
    QTest::mouseClick(&preview, Qt::LeftButton, Qt::ShiftModifier, picture.topLeft() + quarter);
    // Scales an offset in the shown picture to the page's 1920x1080 frame: 100 pixels into a
    // picture 400 wide gives 1920 * 0.25 = 480. The result is compared as text, so the division
    // comes before the multiplication and the shortest exact form is printed; another order could
    // round differently.
    const auto pixels = [](double offset, int length, int frame) {
        return QString::number(frame * (offset / length), 'g', QLocale::FloatingPointShortest);
    };
    EXPECT_TRUE(
        logged(QString("CDP dispatch mouse type=mousePressed x=%1 y=%2 btn=0 clicks=1")
                   .arg(pixels(quarter.x(), picture.width(), 1920), pixels(quarter.y(), picture.height(), 1080))));
    // The key goes to the preview widget, and 16777216 in the log is the decimal value of
    // Qt::Key_Escape.
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_TRUE(logged("CDP dispatch key type=keyDown qtKey=16777216 name='Escape'"));
}

TEST(BrowserPreviewInput, CountsModifiersAsTheBrowserDoes)
{
    EXPECT_EQ(BrowserPreviewInput::browserModifiers({}), 0);
    // The browser's bits are Alt 1, Control 2, Meta 4 and Shift 8, so Alt with Shift gives 1 + 8 =
    // 9, and Control with Meta gives 2 + 4 = 6.
    EXPECT_EQ(BrowserPreviewInput::browserModifiers(Qt::AltModifier | Qt::ShiftModifier), 9);
    EXPECT_EQ(BrowserPreviewInput::browserModifiers(Qt::ControlModifier | Qt::MetaModifier), 6);
}

} // namespace
} // namespace sorvane::test
