/*
 * Shows the scheduler's slots as a read-only table and changes them through a modal form. Adding,
 * editing and removing call the scheduler and leave the table alone; the table is refilled when
 * gridChanged comes back, so the scheduler's list stays the single state behind the view. A table
 * row number doubles as the index into that list, which is why rows are filled in list order and
 * never sorted here. The armed box writes to the scheduler directly and is read back on each
 * refill.
 */
#include "automation/panels/ProgramGridDialog.h"

#include "automation/schedule/ProgramGridScheduler.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimeEdit>

#include <array>

namespace sorvane {
namespace {

// Indexed by day number minus one, so day 1 is "Lundi" and day 7 is "Dimanche".
constexpr std::array<const char*, 7> kWeekdays{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
const QString kEveryDay = "Tous les jours";
const QString kMediaFilter = "Vidéos (*.mp4 *.mkv *.avi *.mov *.webm);;Tous les fichiers (*)";

// The order must match the header labels set in the constructor; ColumnCount stays last because it
// gives the number of columns.
enum Column { Day, Time, Label, Action, Target, Enabled, ColumnCount };

// Clears just the editable flag, so the cell can still be selected. The caller passes the new item
// to the table, which then owns it.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

ProgramGridDialog::ProgramGridDialog(ProgramGridScheduler* scheduler, QWidget* parent)
    : QDialog(parent), m_scheduler(scheduler)
{
    setWindowTitle("Grille des programmes");
    resize(820, 480);
    setStyleSheet(theme::styleSheet("program-grid"));

    m_armed = new QCheckBox("Grille armée — diffusion automatique active");
    connect(m_armed, &QCheckBox::toggled, m_scheduler, &ProgramGridScheduler::setArmed);
    QLabel* help = plainLabel("Chaque slot bascule l'antenne à l'heure programmée : une entrée existante (1-8) ou un "
                              "fichier média envoyé directement au programme. « Tous les jours » crée une grille "
                              "journalière ; un jour précis crée une grille hebdomadaire.");
    help->setWordWrap(true);
    help->setObjectName("help");

    m_table = new QTableWidget(0, ColumnCount);
    m_table->setHorizontalHeaderLabels({"Jour", "Heure", "Libellé", "Action", "Cible", "Actif"});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // These two calls must follow the one for the whole header, which would otherwise put both
    // columns back to fitting their contents.
    m_table->horizontalHeader()->setSectionResizeMode(Label, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(Target, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The signal's row and column are dropped; the slot reads the current row, which the double
    // click has just set.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &ProgramGridDialog::onEditSlot);

    setLayout(column({m_armed, help, grow(m_table),
                      row({button("+ Ajouter un slot", this, &ProgramGridDialog::onAddSlot),
                           button("Modifier", this, &ProgramGridDialog::onEditSlot),
                           button("Supprimer", this, &ProgramGridDialog::onRemoveSlot), stretch(),
                           button("Fermer", this, &QDialog::accept)})},
                     {.spacing = 10, .margins = Margins(16, 14, 16, 14)}));

    connect(m_scheduler, &ProgramGridScheduler::gridChanged, this, &ProgramGridDialog::refresh);
    refresh();
}

// Turns a stored day number into display text: 3 reads index 2 and gives "Mercredi". A number
// outside 1 to 7 that is not the every-day value is shown as digits, so 9 gives "9", and the array
// is never read out of range.
QString ProgramGridDialog::dayName(int dayOfWeek)
{
    if (dayOfWeek == ProgramSlot::kEveryDay)
        return kEveryDay;
    if (dayOfWeek >= 1 && dayOfWeek <= 7)
        return kWeekdays[dayOfWeek - 1];
    return QString::number(dayOfWeek);
}

void ProgramGridDialog::refresh()
{
    const QList<ProgramSlot>& slotList = m_scheduler->slotList();
    // Drops surplus rows when the list has shrunk and leaves none for an empty list. Setting an
    // item below replaces and deletes the one that was in the cell.
    m_table->setRowCount(int(slotList.size()));
    for (int row = 0; row < slotList.size(); ++row) {
        const ProgramSlot& slot = slotList[row];
        m_table->setItem(row, Day, cell(dayName(slot.dayOfWeek)));
        m_table->setItem(row, Time, cell(slot.startTime.toString("HH:mm")));
        m_table->setItem(row, Label, cell(slot.label));
        m_table->setItem(row, Action, cell(slot.action == ProgramSlot::Media ? "Média → PGM" : "Entrée → PGM"));
        m_table->setItem(row, Target, cell(slot.target));
        m_table->setItem(row, Enabled, cell(slot.enabled ? "Oui" : "Non"));
    }
    // When this changes the box, toggled fires and setArmed() is called with the value just read
    // from the scheduler.
    m_armed->setChecked(m_scheduler->isArmed());
}

void ProgramGridDialog::onAddSlot()
{
    // The form opens at the current time; the other fields keep the defaults of ProgramSlot.
    // Cancelling adds nothing.
    ProgramSlot slot{.startTime = QTime::currentTime()};
    if (editSlot(this, slot, "Nouveau slot"))
        m_scheduler->addSlot(slot);
}

void ProgramGridDialog::onEditSlot()
{
    // The current row is -1 when no row is current, for instance in an empty table.
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_scheduler->slotList().size())
        return;
    // A copy, since the list is reached by const reference and changes have to pass through
    // updateSlot(). Cancelling simply drops it.
    ProgramSlot slot = m_scheduler->slotList()[row];
    if (editSlot(this, slot, "Modifier le slot"))
        m_scheduler->updateSlot(row, slot);
}

void ProgramGridDialog::onRemoveSlot()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        m_scheduler->removeSlot(row);
}

// Fills the widgets from the slot, runs the form, and writes back after it is accepted. On a false
// return the caller's slot is untouched.
bool ProgramGridDialog::editSlot(QWidget* parent, ProgramSlot& slot, const QString& title)
{
    // Lives on the stack: the layout makes the widgets its children, so they are destroyed with it
    // on return.
    QDialog editor(parent);
    editor.setObjectName("slotEditor");
    editor.setWindowTitle(title);
    editor.setStyleSheet(parent ? parent->styleSheet() : QString());

    auto* day = new QComboBox;
    // The every-day entry must come first. It takes index 0, so the weekdays added next have an
    // index equal to their day number, which the preselection below relies on.
    day->addItem(kEveryDay, ProgramSlot::kEveryDay);
    for (int number = 1; number <= 7; ++number)
        day->addItem(kWeekdays[number - 1], number);
    // Day 5 selects index 5, "Vendredi"; a number outside 1 to 7 selects the every-day entry.
    day->setCurrentIndex(slot.dayOfWeek >= 1 && slot.dayOfWeek <= 7 ? slot.dayOfWeek : 0);

    auto* time = new QTimeEdit(slot.startTime);
    time->setDisplayFormat("HH:mm");
    auto* label = new QLineEdit(slot.label);
    label->setObjectName("label");
    label->setPlaceholderText("ex : JT de 13h");
    // Index 0 is an input and 1 a media file; followAction and the final read-back test for the
    // same 1.
    QComboBox* action =
        comboBox({"Entrée → PGM (numéro 1-8)", "Média → PGM (fichier)"}, slot.action == ProgramSlot::Media ? 1 : 0);
    auto* target = new QLineEdit(slot.target);
    target->setObjectName("target");
    QPushButton* browse = button("Parcourir…");
    auto* enabled = new QCheckBox("Slot actif");
    enabled->setChecked(slot.enabled);

    // Copies the widget pointers, so the connection stays usable after this scope moves on.
    // Browsing is offered for media alone, as an input is typed as a number.
    const auto followAction = [=] {
        const bool media = action->currentIndex() == 1;
        browse->setVisible(media);
        target->setPlaceholderText(media ? "Chemin du fichier vidéo" : "Numéro d'entrée (1-8)");
    };
    QObject::connect(action, &QComboBox::currentIndexChanged, &editor, followAction);
    QObject::connect(browse, &QPushButton::clicked, &editor, [&editor, target] {
        const QString path = prompt::openFile(&editor, "Choisir un média", {}, kMediaFilter);
        // An empty path means that no file was chosen, and the target typed so far is kept.
        if (!path.isEmpty())
            target->setText(path);
    });
    // The index was set before the connection existed, so the first state has to be applied by
    // hand.
    followAction();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &editor, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    editor.setLayout(column({
        form({{"Jour :", day},
              {"Heure de début :", time},
              {"Libellé :", label},
              {"Action :", action},
              {"Cible :", row({grow(target), browse})},
              {"", enabled}},
             {.margins = Margins(16, 14, 16, 14)}),
        buttons,
    }));

    if (editor.exec() != QDialog::Accepted)
        return false;
    // Reads the number stored with the entry rather than its index, so the every-day value comes
    // back as ProgramSlot defines it.
    slot.dayOfWeek = day->currentData().toInt();
    slot.startTime = time->time();
    slot.label = label->text().trimmed();
    slot.action = action->currentIndex() == 1 ? ProgramSlot::Media : ProgramSlot::Input;
    slot.target = target->text().trimmed();
    slot.enabled = enabled->isChecked();
    return true;
}

} // namespace sorvane
