/*
 * Uses the dialog for adding an input as a user would and checks what its getters report
 * afterwards. Choosing a category row brings up a page of the stacked widget, the page's controls
 * are used, and the outcome is read from the dialog. File and colour prompts are answered from a
 * queue, and one that finds no answer left counts as cancelled. The media picker is handled by a
 * callback that must be in place before the click that opens it.
 */
#include "ui/inputs/InputSelectDialog.h"

#include "designer/catalogue/TitlePresets.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "ui/inputs/MediaPickerDialog.h"
#include "ui/inputs/TitlePage.h"
#include "ui/inputs/VirtualSetPage.h"
#include "widgets/ColorButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace sorvane {
namespace {

using test::click;
using testing::ElementsAre;
using testing::IsEmpty;

struct InputDialog : testing::Test {
    // Shown at once because isVisible() is false for every child of a window that isn't on screen,
    // and some tests rely on it.
    InputDialog() { dialog.show(); }

    // Relies on the row in the category list being equal to the number of the type. Calling it
    // again for a type goes back to its page with what was entered there.
    QWidget& open(InputType type)
    {
        dialog.findChild<QListWidget*>("categoryList")->setCurrentRow(int(type));
        return *dialog.findChild<QStackedWidget*>()->currentWidget();
    }

    InputSelectDialog dialog;
};

TEST_F(InputDialog, VideoAndImageEachKeepTheirOwnFile)
{
    // Each inner list answers one file prompt. There are two answers for three clicks, so the last
    // prompt must leave the logo in place.
    test::prompts().paths = {{"/media/clip.mp4"}, {"/media/logo.png"}};
    click(open(InputType::Video), "Parcourir…");
    click(open(InputType::Image), "Parcourir…");
    click(open(InputType::Image), "Parcourir…"); // cancelled
    EXPECT_EQ(dialog.filePath(), "/media/logo.png");
    // filePath() answers for the page that is showing, so going back has to bring back the clip.
    open(InputType::Video);
    EXPECT_EQ(dialog.filePath(), "/media/clip.mp4");
}

TEST_F(InputDialog, ReturnInAFieldAddsTheInput)
{
    test::prompts().colors = {Qt::green};
    open(InputType::Color).findChild<ColorButton*>()->click();
    auto* url = open(InputType::Browser).findChild<QLineEdit*>();
    // The spaces around the address are trimmed from what browserUrl() returns.
    url->setText("  http://localhost/score ");
    QTest::keyClick(url, Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(test::logged("accept() type=12 qty=1"));
    EXPECT_EQ(dialog.browserUrl(), "http://localhost/score");
    // The colour was chosen on a page that has since been left, and it is still reported after the
    // dialog was accepted from another one.
    EXPECT_EQ(dialog.color(), QColor(Qt::green));
    EXPECT_EQ(dialog.sessionName(), "guest");
}

TEST_F(InputDialog, PlaylistGathersFilesAndInputs)
{
    const QString fromInputs = "📁 Depuis les entrées";
    QWidget& page = open(InputType::Playlist);
    EXPECT_FALSE(test::findByText<QPushButton>(page, fromInputs)->isVisible());
    // There are two paths but one name. The picker below therefore shows Intro for the first and
    // falls back on the file name for the second. Having media to offer also makes the button
    // usable.
    dialog.setInputMedia({"/a/one.mp4", "/a/two.mp4"}, {"Intro"});

    auto watch = test::whenOpened<MediaPickerDialog>([](MediaPickerDialog& picker) { click(picker, "Ajouter"); });
    click(page, fromInputs);
    ASSERT_EQ(test::prompts().messages.size(), 1u);
    EXPECT_EQ(test::prompts().messages[0].title, "Sélection vide");

    watch = test::whenOpened<MediaPickerDialog>([](MediaPickerDialog& picker) {
        EXPECT_EQ(picker.findChild<QListWidget*>()->item(0)->text(), "Intro   —   /a/one.mp4");
        EXPECT_EQ(picker.findChild<QListWidget*>()->item(1)->text(), "two.mp4   —   /a/two.mp4");
        click(picker, "Tout cocher");
        click(picker, "Ajouter");
    });
    click(page, fromInputs);
    // The file two.mp4 is already in the list, and duplicates are kept: one, two, two, end.
    // Removing row 0 then leaves the last three.
    test::prompts().paths = {{"/a/two.mp4", "/b/end.png"}};
    click(page, "Ajouter…");
    click(page, "Retirer"); // nothing is selected
    page.findChild<QListWidget*>()->setCurrentRow(0);
    click(page, "Retirer");
    EXPECT_THAT(dialog.playlistFiles(), ElementsAre("/a/two.mp4", "/a/two.mp4", "/b/end.png"));

    click(page, "Vider");
    EXPECT_THAT(dialog.playlistFiles(), IsEmpty());
}

TEST_F(InputDialog, DoubleClickOnAVirtualSetAccepts)
{
    auto& page = dynamic_cast<VirtualSetPage&>(open(InputType::VirtualSet));
    auto* sets = page.findChild<QListWidget*>();
    // Without any sets, a double click on whatever row 0 holds must not accept the dialog.
    page.showSets({});
    emit sets->itemDoubleClicked(sets->item(0));
    EXPECT_TRUE(dialog.isVisible());

    page.showSets({"/sets/News"});
    emit sets->itemDoubleClicked(sets->item(0));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.virtualSetFolder(), "/sets/News");
}

TEST_F(InputDialog, TitlePresetsChangeTheHelpButNeverTheText)
{
    auto& page = dynamic_cast<TitlePage&>(open(InputType::Title));
    auto* presets = page.findChild<QComboBox*>();
    auto* text = page.findChild<QLineEdit*>();
    // Separators count as entries of a combo box, so an entry's row is not its template id.
    EXPECT_EQ(presets->count(), 22 + 6) << "presets and separators";
    EXPECT_TRUE(test::findByText<QLabel>(page, TitlePresets::hint(0)));
    text->setText(" Hello ");

    presets->setCurrentText("Sport — Score en haut");
    EXPECT_EQ(dialog.templateId(), 20);
    EXPECT_EQ(text->placeholderText(), "Ex : CIV | UGA | 2 - 1");
    EXPECT_TRUE(test::findByText<QLabel>(page, TitlePresets::description(20)));

    // The designer entry disables the field but keeps its text, outer spaces included, unlike the
    // browser address.
    presets->setCurrentText("Ouvrir le Designer complet…");
    EXPECT_TRUE(dialog.wantsFullDesigner());
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(dialog.titleText(), " Hello ");
}

} // namespace
} // namespace sorvane
