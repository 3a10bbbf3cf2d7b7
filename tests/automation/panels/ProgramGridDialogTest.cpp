/*
 * Works the programme grid dialog together with the slot editor it opens, and compares the table
 * with the ProgramGridScheduler behind it. Changes flow both ways: edits in the dialog reach the
 * scheduler, and slots added or arming changed there show in the dialog. The grid file is removed
 * before each test body runs.
 */
#include "automation/panels/ProgramGridDialog.h"
#include "automation/schedule/ProgramGridScheduler.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimeEdit>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

class GridDialog : public testing::Test {
protected:
    void SetUp() override { QFile::remove(ProgramGridScheduler::gridFilePath()); }

    /// Works the slot editor that @p buttonText opens, then confirms or cancels it.
    void editWith(const QString& buttonText, const std::function<void(QDialog&)>& fillIn, bool confirm = true)
    {
        // The watcher has to be in place before the click, because the editor is filled in and
        // closed while the click is still being handled. The callers rely on this and read the
        // result straight afterwards.
        const auto watch = whenOpened<QDialog>([&](QDialog& editor) {
            fillIn(editor);
            auto* buttons = editor.findChild<QDialogButtonBox*>();
            buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        click(dialog, buttonText);
    }

    QStringList row(int index)
    {
        QStringList cells;
        for (int column = 0; column < table().columnCount(); ++column)
            cells.append(table().item(index, column)->text());
        return cells;
    }

    QTableWidget& table() { return *dialog.findChild<QTableWidget*>(); }

    // The dialog keeps working with this scheduler, so it is declared first and destroyed last.
    ProgramGridScheduler scheduler;
    ProgramGridDialog dialog{&scheduler};
};

TEST_F(GridDialog, ANewSlotIsEditedAndListed)
{
    editWith("+ Ajouter un slot", [](QDialog& editor) {
        // The combo boxes are told apart only by their order in the editor: day first, action
        // second.
        auto* day = editor.findChildren<QComboBox*>().at(0);
        auto* action = editor.findChildren<QComboBox*>().at(1);
        auto* target = editor.findChild<QLineEdit*>("target");
        auto* browse = findByText<QPushButton>(editor, "Parcourir…");
        EXPECT_EQ(day->currentText(), "Tous les jours");
        EXPECT_EQ(action->currentIndex(), 0);
        EXPECT_EQ(target->placeholderText(), "Numéro d'entrée (1-8)");
        EXPECT_TRUE(browse->isHidden());
        EXPECT_TRUE(findByText<QCheckBox>(editor, "Slot actif")->isChecked());

        // The same target field serves both actions: an input number for the first, a file path
        // for this one, which also brings out the browse button.
        action->setCurrentIndex(1);
        EXPECT_EQ(target->placeholderText(), "Chemin du fichier vidéo");
        EXPECT_FALSE(browse->isHidden());
        // Entry 0 stands for all days and the week begins with Monday at 1, so 3 is Wednesday.
        day->setCurrentIndex(3);
        editor.findChild<QTimeEdit*>()->setTime(QTime(13, 0));
        // The surrounding spaces here and in the target must be gone from the table row.
        editor.findChild<QLineEdit*>("label")->setText("  JT de 13h ");
        target->setText(" /media/jt.mp4  ");
    });
    EXPECT_THAT(row(0), ElementsAre("Mercredi", "13:00", "JT de 13h", "Média → PGM", "/media/jt.mp4", "Oui"));
    EXPECT_EQ(scheduler.slotList().size(), 1);
}

TEST_F(GridDialog, CancelAndAMissingRowChangeNothing)
{
    // Day 0 is neither a weekday from 1 to 7 nor the value for all days, so the table falls back
    // to showing the bare number.
    scheduler.addSlot({.dayOfWeek = 0, .startTime = QTime(8, 0), .label = "odd day", .target = "2"});
    QSignalSpy changes(&scheduler, &ProgramGridScheduler::gridChanged);
    // No row has been selected yet, so neither button may change the grid.
    click(dialog, "Modifier");
    click(dialog, "Supprimer");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(row(0)[0], "0");

    table().setCurrentCell(0, 2);
    editWith(
        "Modifier", [](QDialog& editor) { editor.findChild<QLineEdit*>("label")->setText("x"); }, false);
    EXPECT_EQ(changes.count(), 0);
    // The editor has no entry for day 0 and shows its first one instead. Confirming without
    // touching it therefore stores the slot as one for all days.
    editWith("Modifier",
             [](QDialog& editor) { EXPECT_EQ(editor.findChild<QComboBox*>()->currentText(), "Tous les jours"); });
    EXPECT_EQ(scheduler.slotList()[0].dayOfWeek, ProgramSlot::kEveryDay);

    // Deleting needs a selected row, so the selection must have survived the edit just confirmed.
    click(dialog, "Supprimer");
    EXPECT_EQ(table().rowCount(), 0);
}

TEST_F(GridDialog, TheCheckBoxArmsTheGrid)
{
    auto* armed = findByText<QCheckBox>(dialog, "Grille armée — diffusion automatique active");
    armed->setChecked(true);
    EXPECT_TRUE(scheduler.isArmed());
    // Disarming from the scheduler's side must untick the box as well.
    scheduler.setArmed(false);
    EXPECT_FALSE(armed->isChecked());
    EXPECT_EQ(ProgramGridDialog::dayName(7), "Dimanche");
    EXPECT_EQ(ProgramGridDialog::dayName(9), "9");
}

} // namespace
} // namespace sorvane::test
