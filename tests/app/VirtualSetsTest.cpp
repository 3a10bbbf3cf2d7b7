/*
 * Writes virtual set folders below the home directory, adds them through the input dialog or the
 * set browser, and checks the resulting input, the picture, the messages and the remembered
 * folder. Each test creates its sets before it opens a dialog. Questions and messages go through
 * prompts(): a test puts the answer to a folder question there beforehand and reads afterwards
 * what the user would have been told.
 */
#include "app/WindowFixture.h"

#include "core/Files.h"
#include "ui/inputs/InputSelectDialog.h"
#include "virtualsets/VirtualSetFolders.h"
#include "virtualsets/VirtualSetSource.h"
#include "virtualsets/panels/VirtualSetBrowser.h"
#include "virtualsets/panels/VirtualSetPanel.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>

namespace sorvane::test {
namespace {

// The second input names no file, yet it counts as a layer, so a set made from this has two.
const QString kConfig = R"(<virtualSet>
  <input name="Back">back.png</input>
  <input name="Window" zoom="0.5" dynamic="True"/>
</virtualSet>)";

class VirtualSets : public WindowFixture {
protected:
    /// A set in the folder that every search looks at, whose background is @p colour.
    QString makeSet(const QString& name, const QColor& colour, const QString& config = kConfig)
    {
        const QString folder = QDir::homePath() + "/Documents/Sorvane/VirtualSets/" + name;
        // EXPECT and not ASSERT, since a fatal googletest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(writeFileAtomically(folder + "/config.xml", config.toUtf8()));
        QImage back(32, 18, QImage::Format_RGB32);
        back.fill(colour);
        EXPECT_TRUE(back.save(folder + "/back.png"));
        return folder;
    }

    // Null both when no input has this number and when the input is of another kind.
    std::shared_ptr<VirtualSetSource> set(int inputNumber)
    {
        return std::dynamic_pointer_cast<VirtualSetSource>(production().input(inputNumber));
    }

    /// Opens the browser from the menu and clicks the tile whose tool tip is @p path, or the browse tile.
    void pickInBrowser(const QString& path)
    {
        const auto watch = whenOpened<VirtualSetBrowser>([&](VirtualSetBrowser& browser) {
            for (QPushButton* tile : browser.findChildren<QPushButton*>("tileButton")) {
                // An empty path matches the tile that has no tool tip, which is the browse tile.
                // The handler returns right after the click, so at most one tile is pressed.
                if (tile->toolTip() == path)
                    return tile->click();
            }
            ADD_FAILURE() << "No tile for " << path.toStdString();
            // Closes the browser even when no tile matched, so that the test can go on and report
            // the failure.
            browser.reject();
        });
        trigger(window, "Add &Virtual Set...");
    }
};

TEST_F(VirtualSets, TheInputDialogListsTheSetsFoundAndAddsTheOneChosen)
{
    const QString news = makeSet("News", Qt::darkCyan);
    addThroughDialog(InputType::VirtualSet, [&](InputSelectDialog& dialog) {
        auto* sets = dialog.findChild<QListWidget*>("vsetPresetList");
        // A failed ASSERT leaves only this lambda; addThroughDialog() would still press the button
        // that adds the input.
        ASSERT_EQ(sets->count(), 1);
        EXPECT_EQ(sets->item(0)->text(), "News");
        sets->setCurrentRow(0);
        EXPECT_EQ(dialog.virtualSetFolder(), news);
    });

    const auto added = set(1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->displayName(), "News");
    EXPECT_EQ(added->category(), "Virtual Set");
    EXPECT_EQ(added->config().layers.size(), 2u);
    EXPECT_TRUE(previewShows(Qt::darkCyan, {0.1, 0.1}));
    EXPECT_TRUE(logged("VirtualSetSource added via InputSelect (id="));
}

TEST_F(VirtualSets, ABrokenDescriptionIsRefusedWithItsFolder)
{
    // Both elements are left open, so the XML cannot be parsed. Folder and picture exist, which
    // leaves the description as the only reason for the refusal.
    const QString broken = makeSet("Broken", Qt::red, "<virtualSet><input name=\"A\">");
    addThroughDialog(InputType::VirtualSet, [&](InputSelectDialog& dialog) {
        dialog.findChild<QListWidget*>("vsetPresetList")->setCurrentRow(0);
    });
    EXPECT_FALSE(production().input(1));
    ASSERT_EQ(prompts().messages.size(), 1u);
    EXPECT_EQ(prompts().messages[0].title, "Virtual Set");
    EXPECT_EQ(prompts().messages[0].text, "Impossible de charger le virtual set.\nVérifiez que config.xml est "
                                          "présent dans :\n" +
                                              broken);
}

TEST_F(VirtualSets, TheBrowserAddsATileOrABrowsedFolderAndRemembersWhereItWas)
{
    const QString news = makeSet("News", Qt::darkCyan);
    pickInBrowser(news);
    ASSERT_TRUE(set(1));
    EXPECT_EQ(set(1)->displayName(), "News");

    // A set elsewhere: its parent folder becomes a place to look.
    const QString elsewhere = QDir::homePath() + "/Elsewhere";
    EXPECT_TRUE(QDir().mkpath(elsewhere + "/Arena"));
    // No back.png is written here although the description names one: the set is added all the
    // same.
    EXPECT_TRUE(writeFileAtomically(elsewhere + "/Arena/config.xml", kConfig.toUtf8()));
    prompts().paths = {{elsewhere + "/Arena"}};
    pickInBrowser({});
    ASSERT_TRUE(set(2));
    EXPECT_EQ(set(2)->displayName(), "Arena");
    // The parent is stored, not the set itself, so /Elsewhere/Arena leaves /Elsewhere as a folder
    // to search, ahead of the other roots.
    EXPECT_EQ(QSettings("Sorvane", "Sorvane").value(vset::kCustomRootKey).toString(), elsewhere);
    EXPECT_EQ(vset::virtualSetRoots().first(), elsewhere);

    // A folder without a description is remembered too, and refused.
    prompts().paths = {{QDir::homePath()}};
    pickInBrowser({});
    EXPECT_FALSE(production().input(3));
    ASSERT_EQ(prompts().messages.size(), 1u);
    EXPECT_EQ(prompts().messages[0].text,
              "Impossible de charger le virtual set.\nVérifiez que config.xml est présent.");
    // Without a config.xml in it, the chosen folder itself is stored and not its parent.
    EXPECT_EQ(QSettings("Sorvane", "Sorvane").value(vset::kCustomRootKey).toString(), QDir::homePath());
}

TEST_F(VirtualSets, TheGearOfASetOpensItsPanel)
{
    makeSet("News", Qt::darkCyan);
    addThroughDialog(InputType::VirtualSet, [](InputSelectDialog& dialog) {
        dialog.findChild<QListWidget*>("vsetPresetList")->setCurrentRow(0);
    });
    // Filled in by the handler, because the panel is closed there and cannot be asked after the
    // click.
    QString title;
    const auto watch = whenOpened<VirtualSetPanel>([&](VirtualSetPanel& panel) {
        title = panel.windowTitle();
        panel.accept();
    });
    click(card(1), "⚙");
    EXPECT_EQ(title, "Décor virtuel — News");
}

} // namespace
} // namespace sorvane::test
