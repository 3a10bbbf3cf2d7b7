/*
 * Checks the shared controls, the layout helpers and the prompts. Most tests run with scripted
 * prompt answers; the two on real dialogs take the responder away, register a handler for the box
 * about to open, and put the scripted responder back on leaving.
 */
#include "support/Widgets.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/SliderRow.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(SliderRow, FollowsTheModelWithoutWritingBack)
{
    SliderRow row({.label = "Opacité", .format = [](int value) { return QString("%1 %").arg(value); }});
    const QSignalSpy changes(&row, &SliderRow::valueChanged);

    // Showing a model value updates the label silently, while a key press, as the user's own
    // change, also signals. Signalling in both cases would write the model's value back to it.
    row.showValue(40);
    EXPECT_TRUE(test::findByText<QLabel>(row, "40 %"));
    EXPECT_EQ(changes.size(), 0);

    QTest::keyClick(row.slider(), Qt::Key_Right);
    EXPECT_TRUE(test::findByText<QLabel>(row, "41 %"));
    EXPECT_EQ(changes.size(), 1);
}

TEST(Layout, AWindowTooLargeForItsScreenIsSizedToFit)
{
    QWidget window(nullptr, Qt::Window);
    const QSize room = window.screen()->availableGeometry().size();

    resizeWithinScreen(window, room + QSize(400, 300));
    // A request larger than the screen is cut to the available area less 8 by 30 pixels; one that
    // fits is used as given.
    EXPECT_EQ(window.size(), room - QSize(8, 30)) << "room is left for a title bar and borders";

    resizeWithinScreen(window, {320, 200});
    EXPECT_EQ(window.size(), QSize(320, 200));
}

TEST(ColorButton, KeepsItsColourWhenThePromptIsCancelled)
{
    ColorButton button(Qt::red);
    const QSignalSpy picks(&button, &ColorButton::colorPicked);
    // One answer for two clicks: the first takes blue, the second finds none left, which counts as
    // a cancel.
    test::prompts().colors = {Qt::blue};

    button.click();
    button.click();

    EXPECT_EQ(button.color(), QColor(Qt::blue));
    EXPECT_EQ(picks.size(), 1);
}

TEST(Controls, ReturnInAFieldClicksNoButton)
{
    QDialog dialog;
    auto* field = new QLineEdit;
    // Push buttons in a QDialog are auto-default in Qt, so Return in the field would normally
    // click "Annuler" and close the dialog.
    dialog.setLayout(
        column({form({{"Nom :", field}}), row({stretch(), button("Annuler", &dialog, &QDialog::reject)})}));
    dialog.show();

    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_TRUE(dialog.isVisible());
}

TEST(Prompts, RealQuestionShowsPlainTextAndDefaultsToNo)
{
    prompt::setResponder(nullptr);
    const auto restore = qScopeGuard([] { prompt::setResponder(&test::prompts()); });
    // The handler must be registered first, because confirm() does not return until its box is
    // closed.
    const auto answer = test::whenOpened<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        box.defaultButton()->click();
    });

    EXPECT_FALSE(prompt::confirm(nullptr, "Supprimer", "<b>Invité</b>"));
}

TEST(Prompts, RealTextBoxLeavesItsTitleBarRoomForTheWholeTitle)
{
    prompt::setResponder(nullptr);
    const auto restore = qScopeGuard([] { prompt::setResponder(&test::prompts()); });
    int width = 0;
    const auto answer = test::whenOpened<QInputDialog>([&](QInputDialog& box) {
        // The width is read while the box is open, as it is out of reach once text() returns.
        width = box.width();
        box.setTextValue("Plateau");
        box.accept();
    });

    EXPECT_EQ(prompt::text(nullptr, "Enregistrer Scene", "Nom du preset:", "Preset 1"), "Plateau");
    QFont bold = QApplication::font();
    bold.setBold(true);
    // A title bar also holds an icon and three buttons, each some 28 pixels wide with its margins.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance("Enregistrer Scene") + 4 * 28);
}

} // namespace
} // namespace sorvane
