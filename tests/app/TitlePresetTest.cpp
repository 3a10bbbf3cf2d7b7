/*
 * Adds two titles through the input dialog, one with the page left as it opens and one with a
 * chosen preset and text, then checks their names and the second one's picture on preview.
 */
#include "app/WindowFixture.h"

#include "designer/runtime/DesignerSource.h"
#include "ui/inputs/InputSelectDialog.h"
#include "ui/inputs/TitlePage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

namespace sorvane::test {
namespace {

using TitleInput = WindowFixture;

TEST_F(TitleInput, APresetIsNamedAfterItsTextOrItselfAndPlaysOnPreview)
{
    addThroughDialog(InputType::Title);
    ASSERT_TRUE(production().input(1));
    // With no text entered, the name comes from the preset, followed by a number one below the
    // input's id.
    EXPECT_EQ(production().input(1)->displayName(), QString("Lower Third %1").arg(production().input(1)->id() - 1));

    addThroughDialog(InputType::Title, [](InputSelectDialog& dialog) {
        const auto* page = dynamic_cast<TitlePage*>(dialog.findChild<QStackedWidget*>()->currentWidget());
        // On a list that cannot be edited, setCurrentText() selects only an exact match; otherwise
        // the selection stays as it was.
        page->findChild<QComboBox*>()->setCurrentText("Dynamique — Goal Flash (BUT !)");
        page->findChild<QLineEdit*>()->setText("GOAL");
    });
    const auto title = std::dynamic_pointer_cast<designer::DesignerSource>(production().input(2));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->displayName(), "GOAL");
    EXPECT_EQ(title->cloneTemplate()->meta.name, "GOAL");
    EXPECT_TRUE(previewShows(QColor(170, 20, 30), {0.5, 0.1}));
    EXPECT_TRUE(previewShows(QColor(245, 215, 80), {0.02, 0.5}));
}

} // namespace
} // namespace sorvane::test
