#include "app/WindowFixture.h"

#include "app/inputs/LanDialog.h"
#include "engine/SourceRegistry.h"
#include "network/BrowserSource.h"
#include "network/CallManagerDialog.h"
#include "support/CallGuest.h"
#include "ui/inputs/InputSelectDialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QUdpSocket>

namespace sorvane::test {
namespace {

class RemoteInputs : public WindowFixture {
protected:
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
    ASSERT_TRUE(waitFor([this] { return production().registry().source(10000) != nullptr; }));
    const int scene = sceneNamed("Call: Guest 10000");
    ASSERT_GE(scene, 0);
    EXPECT_TRUE(logged("Call source id=10000 registered"));

    guest.socket.sendBinaryMessage(twoToneJpeg({320, 240}, Qt::red, Qt::blue));
    production().setPreviewIndex(scene);
    EXPECT_TRUE(previewShows(Qt::red, {0.5, 0.2}));
    EXPECT_TRUE(previewShows(Qt::blue, {0.5, 0.8}));

    const size_t scenes = production().scenes().size();
    guest.socket.close();
    ASSERT_TRUE(waitFor([this] { return production().registry().source(10000) == nullptr; }));
    EXPECT_EQ(production().scenes().size(), scenes);
    EXPECT_TRUE(logged("Call source id=10000 removed"));
}

TEST_F(RemoteInputs, TheCallManagerListsNewGuestsAndPutsThemInAScene)
{
    trigger(window, "&Guest Calls...");
    auto* dialog = window.findChild<CallManagerDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());

    GuestClient guest(8090);
    ASSERT_TRUE(guest.connected());
    auto* guests = dialog->findChild<QListWidget*>();
    ASSERT_TRUE(waitFor([guests] { return guests->count() == 1; }));
    guests->setCurrentRow(0);
    const size_t scenes = production().scenes().size();
    click(*dialog, "Add to Scene");
    EXPECT_EQ(production().scenes().size(), scenes) << "the guest has a scene already";
    EXPECT_TRUE(logged("Call source 10000 sent to scene"));
}

TEST_F(RemoteInputs, TheLanButtonsSayWhatTheyWouldDoNext)
{
    QUdpSocket squatter;
    ASSERT_TRUE(squatter.bind(QHostAddress::AnyIPv4, 8190, QUdpSocket::DontShareAddress));
    const auto watch = whenOpened<LanDialog>([&](LanDialog& dialog) {
        click(dialog, "Start Discovery");
        EXPECT_TRUE(findByText<QPushButton>(dialog, "Start Discovery")) << "a failed start changes nothing";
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
    const auto watch = whenOpened<QMenu>([&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            entries << action->text();
            if (action->text() == "Souris activée")
                action->trigger();
        }
        menu.close();
    });
    emit card(1).customContextMenuRequested({5, 5});
    EXPECT_EQ(entries.mid(0, 8), (QStringList{"Souris activée", "Clavier activé", "", "Précédent", "Suivant",
                                              "Recharger la page", "", "Propriétés…"}));
    EXPECT_TRUE(browser->mouseEnabled());
    EXPECT_FALSE(browser->keyboardEnabled());
}

} // namespace
} // namespace sorvane::test
