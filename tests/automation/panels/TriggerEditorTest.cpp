#include "automation/panels/TriggerEditor.h"
#include "automation/panels/TriggerEditDialog.h"
#include "automation/triggers/TriggerEngine.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

class TriggerPanel : public testing::Test {
protected:
    /// Works the rule dialog that @p buttonText opens, then confirms or cancels it.
    void editWith(const QString& buttonText, const std::function<void(TriggerEditDialog&)>& fillIn, bool confirm = true)
    {
        const auto watch = whenOpened<TriggerEditDialog>([&](TriggerEditDialog& dialog) {
            if (fillIn)
                fillIn(dialog);
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        click(editor, buttonText);
    }

    QListWidget& list() { return *editor.findChild<QListWidget*>(); }

    TriggerEngine engine;
    TriggerEditor editor{&engine};
    QSignalSpy changes{&editor, &TriggerEditor::rulesChanged};
};

TEST_F(TriggerPanel, AddEditToggleAndDeleteReachTheEngine)
{
    editWith("Add", {}, false);
    EXPECT_TRUE(engine.rules().empty());
    editWith("Add", {});
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().item(0)->text(), "[Scene Changed] New Rule  ->  Switch Scene");
    EXPECT_EQ(list().item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(changes.count(), 1);

    list().item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(engine.rules()[0].enabled);
    EXPECT_EQ(changes.count(), 2);
    editor.refresh();
    EXPECT_EQ(changes.count(), 2);

    list().setCurrentRow(0);
    editWith("Edit", [](TriggerEditDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Trigger");
        dialog.findChildren<QLineEdit*>().at(0)->setText("   ");
        dialog.findChildren<QLineEdit*>().at(1)->setText(" sourceId==1 ");
    });
    EXPECT_EQ(engine.rules()[0].name, "Rule");
    EXPECT_EQ(engine.rules()[0].condition, "sourceId==1");

    prompts().buttons = {QMessageBox::No, QMessageBox::Yes};
    list().setCurrentRow(0);
    click(editor, "Delete");
    EXPECT_EQ(engine.rules().size(), 1u);
    EXPECT_EQ(prompts().messages.back().text, "Delete rule 'Rule'?");
    click(editor, "Delete");
    EXPECT_TRUE(engine.rules().empty());
    EXPECT_EQ(changes.count(), 4);
}

TEST(TriggerDialog, TheFieldsBecomeTheRule)
{
    const TriggerRule rule{.name = "r", .eventType = TriggerEventType(12), .actionType = TriggerActionType::None};
    TriggerEditDialog dialog(rule);
    dialog.show();
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    auto* action = dialog.findChildren<QComboBox*>().at(1);
    auto* parameters = dialog.findChild<QGroupBox*>();
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        parameters = box->title() == "Parameters" ? box : parameters;

    action->setCurrentIndex(int(TriggerActionType::StopRecording));
    EXPECT_FALSE(parameters->isVisible());
    action->setCurrentIndex(int(TriggerActionType::SendHttpRequest));
    EXPECT_TRUE(parameters->isVisible());
    int shown = 0;
    for (QWidget* field : parameters->findChildren<QWidget*>())
        shown += field->isVisibleTo(parameters) && (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field));
    EXPECT_EQ(shown, 3);

    const std::pair<const char*, uint32_t> sceneIds[] = {{"abc", 0}, {"4294967296", 0}, {"4294967295", 4294967295u}};
    for (const auto& [text, id] : sceneIds) {
        fields.at(2)->setText(text);
        fields.at(3)->setText("  spaced  ");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.rule().actionParams.sceneId, id) << text;
        EXPECT_EQ(dialog.rule().actionParams.streamName, "  spaced  ");
        EXPECT_EQ(int(dialog.rule().eventType), -1);
        EXPECT_EQ(dialog.rule().actionType, TriggerActionType::SendHttpRequest);
    }
}

} // namespace
} // namespace sorvane::test
