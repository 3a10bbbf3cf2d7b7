/*
 * Shows the manager's slots as rows and turns clicks and keys into requests. Names go straight to
 * the manager through setSlotName(), while saving and restoring are only signalled. When the
 * receiver has called saveSlot(), snapshotSaved comes back and refreshSlot() redraws that row.
 * m_rows is filled by buildUi(), which therefore has to run before any refresh.
 */
#include "project/panels/SnapshotPanel.h"

#include "project/SnapshotManager.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QShortcut>

namespace sorvane {
namespace {

constexpr int kWidth = 480;
constexpr int kNumberWidth = 20;
constexpr int kRowHeight = 22;
constexpr int kTimeWidth = 80;
constexpr QSize kSaveSize{46, kRowHeight};
constexpr QSize kRestoreSize{56, kRowHeight};

/// The tenth row is labelled 0, like its key.
int rowNumber(int slot)
{
    // Slot 0 gives 1 and slot 9 gives (9 + 1) % 10 = 0. Both the row label and the shortcut use
    // this number.
    return (slot + 1) % SnapshotManager::kSlotCount;
}

// Column 1 holds the name and takes all spare width; the other columns have widgets of fixed
// width.
QGridLayout* grid(int spacing)
{
    auto* layout = new QGridLayout;
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(spacing);
    layout->setColumnStretch(1, 1);
    return layout;
}

} // namespace

// As a tool window of the main window it stays above that one. Kept above every window, it would also hide the
// questions and dialogs that the main window opens, and the show would seem frozen.
SnapshotPanel::SnapshotPanel(SnapshotManager* manager, QWidget* parent) : QWidget(parent, Qt::Tool), m_manager(manager)
{
    setWindowTitle("Snapshots");
    setFixedWidth(kWidth);
    setStyleSheet(theme::styleSheet("snapshot-panel"));
    buildUi();
    connect(manager, &SnapshotManager::snapshotSaved, this, &SnapshotPanel::onSlotSaved);
    connect(manager, &SnapshotManager::snapshotRestored, this, &SnapshotPanel::onSlotRestored);
    addShortcuts();
    // Picks up slots that were already saved before the panel was built, for which no signal will
    // come.
    refreshAll();
}

void SnapshotPanel::refreshSlot(int slot)
{
    if (slot < 0 || slot >= SnapshotManager::kSlotCount)
        return;
    const Row& row = m_rows[slot];
    const bool valid = m_manager->isValid(slot);
    row.restore->setEnabled(valid);
    // The name field is left alone here, so text typed for an unsaved slot is not lost.
    if (!valid) {
        row.time->setText("--");
        return;
    }
    const SnapshotSlot& saved = m_manager->slot(slot);
    // This fires textChanged, which stores the same name in the manager again. setSlotName() emits
    // nothing, so it ends there.
    row.name->setText(saved.name);
    row.time->setText(saved.time.toString("hh:mm:ss"));
    theme::setStyleState(row.restore, "saved", true);
}

void SnapshotPanel::refreshAll()
{
    for (int slot = 0; slot < SnapshotManager::kSlotCount; ++slot)
        refreshSlot(slot);
}

void SnapshotPanel::buildUi()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    setLayout(column({named("title", plainLabel("Snapshots  (Ctrl+1-0 to restore)")), buildHeader(), line, buildRows()},
                     {.spacing = 4, .margins = 8}));
}

QWidget* SnapshotPanel::buildHeader()
{
    // The same widths as the rows below, so that each caption stands over its column.
    QGridLayout* layout = grid(3);
    // Width 0 means not fixed, for the stretching name column. The two empty captions still
    // reserve the 46 and 56 pixels of the buttons.
    const std::pair<QString, int> captions[] = {
        {"#", kNumberWidth}, {"Name", 0}, {"Saved", kTimeWidth}, {"", kSaveSize.width()}, {"", kRestoreSize.width()},
    };
    // The column is advanced inside addWidget(), after the test for column 2, which centres
    // "Saved" like the times below it.
    for (int column = 0; const auto& [caption, width] : captions) {
        QLabel* label = plainLabel(caption);
        if (width > 0)
            label->setFixedWidth(width);
        if (column == 2)
            label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 0, column++);
    }
    return panel(layout);
}

QWidget* SnapshotPanel::buildRows()
{
    QGridLayout* layout = grid(3);
    for (int slot = 0; slot < SnapshotManager::kSlotCount; ++slot) {
        Row& row = m_rows[slot];
        // Padded to two characters, so slot 0 reads " 1".
        row.number = named("number", plainLabel(QString("%1").arg(rowNumber(slot), 2)));
        row.number->setFixedWidth(kNumberWidth);
        row.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // This text is set before textChanged is connected, so the manager does not get it yet:
        // its name stays empty until the user types or presses Save.
        row.name = named("name", new QLineEdit(QString("Slot %1").arg(slot + 1)));
        row.name->setFixedHeight(kRowHeight);
        row.time = named("time", plainLabel("--"));
        row.time->setFixedWidth(kTimeWidth);
        row.time->setAlignment(Qt::AlignCenter);
        row.save = named("save", button("Save"));
        row.save->setFixedSize(kSaveSize);
        row.restore = named("restore", button("Restore"));
        row.restore->setFixedSize(kRestoreSize);
        row.restore->setEnabled(false);

        // Typing renames the slot at once, saved or not.
        connect(row.name, &QLineEdit::textChanged, this,
                [this, slot](const QString& text) { m_manager->setSlotName(slot, text); });
        connect(row.save, &QPushButton::clicked, this, [this, slot] {
            // Must come before the request, because saveSlot() makes up a name for an unnamed
            // slot. An untouched first row is thus saved as "Slot 1"; with the field cleared it
            // becomes "Snapshot 1", which refreshSlot() then shows.
            m_manager->setSlotName(slot, m_rows[slot].name->text());
            emit saveRequested(slot);
        });
        connect(row.restore, &QPushButton::clicked, this, [this, slot] { emit restoreRequested(slot); });

        QWidget* const widgets[] = {row.number, row.name, row.time, row.save, row.restore};
        for (int column = 0; QWidget * widget : widgets)
            layout->addWidget(widget, slot, column++);
    }
    return panel(layout);
}

void SnapshotPanel::addShortcuts()
{
    for (int slot = 0; slot < SnapshotManager::kSlotCount; ++slot) {
        // Slot 9 gets Ctrl+0. Unlike the Restore button, the shortcut is active for unsaved slots
        // too; restoreSlot() answers those with false.
        auto* shortcut = new QShortcut(QKeySequence(QString("Ctrl+%1").arg(rowNumber(slot))), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, slot] { emit restoreRequested(slot); });
    }
}

} // namespace sorvane
