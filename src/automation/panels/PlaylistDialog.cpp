/*
 * Edits a list of media files and drives a PlaylistSource with it. The dialog keeps its own copy
 * of the paths in m_files; edits change that copy, are handed to the source if there is one, and
 * then show in the list widget. A source comes from setSource() or is made on the first start. A
 * timer refreshes the status line and selects the playing row when the position changes. List rows
 * follow the file order, while the source's position counts along its play order, which differs
 * under shuffle.
 */
#include "automation/panels/PlaylistDialog.h"

#include "core/Logger.h"
#include "sources/PlaylistSource.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>

namespace sorvane {
namespace {

constexpr int kStatusIntervalMs = 1000;
constexpr int kListButtonWidth = 140;
constexpr int kTransportButtonWidth = 130;
const QString kFilter = "Vidéos (*.mp4 *.mkv *.avi *.mov *.webm *.ts *.flv);;"
                        "Audio (*.mp3 *.wav *.aac *.flac *.m4a *.ogg);;Tous les fichiers (*)";

// The role is a property for the style sheet to select on. It is set while the widgets are built,
// before the constructor applies the sheet.
QPushButton* sized(QPushButton* button, int minimumWidth, const char* role = nullptr)
{
    button->setMinimumWidth(minimumWidth);
    button->setCursor(Qt::PointingHandCursor);
    if (role)
        button->setProperty("role", role);
    return button;
}

// The initial state is set before the caller connects to toggled, so it triggers no handler.
QCheckBox* option(const QString& text, const QString& tip, bool checked = false)
{
    auto* box = new QCheckBox(text);
    box->setToolTip(tip);
    box->setChecked(checked);
    return box;
}

QLabel* named(QLabel* label, const char* objectName)
{
    label->setObjectName(objectName);
    return label;
}

QString stateWord(const PlaylistSource& source)
{
    // Pause is asked first because it is separate from the state: a paused source would otherwise
    // be shown by its state alone.
    if (source.isPaused())
        return "en pause";
    switch (source.state()) {
    case SourceState::Starting:
        return "démarrage";
    case SourceState::Active:
        return "en lecture";
    case SourceState::Stalled:
        return "bloqué";
    case SourceState::Error:
        return "erreur";
    case SourceState::Recovering:
        return "récupération";
    default:
        return "inactif";
    }
}

} // namespace

PlaylistDialog::PlaylistDialog(RegisterHook registerHook, QWidget* parent)
    : QDialog(parent), m_register(std::move(registerHook))
{
    setWindowTitle("PlayList — Sorvane");
    setMinimumSize(680, 520);
    resize(760, 580);
    // Has to come before updateButtons() and the timer, which both use the widgets made here.
    buildUi();
    setStyleSheet(theme::styleSheet("playlist-dialog"));
    updateButtons();
    // The source moves on by itself, so its position is polled once a second. Without a source
    // there is nothing to follow.
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        if (m_source)
            refreshStatus();
    });
    m_statusTimer.start(kStatusIntervalMs);
}

PlaylistDialog::~PlaylistDialog() = default;

void PlaylistDialog::buildUi()
{
    m_count = named(plainLabel("0 média"), "count");
    m_list = new QListWidget;
    m_list->setObjectName("fileList");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAlternatingRowColors(true);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PlaylistDialog::onItemDoubleClicked);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &PlaylistDialog::updateButtons);
    // Rows dragged inside the list change the widget first; onRowsMoved() then brings m_files and
    // the source into line.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, &PlaylistDialog::onRowsMoved);

    QPushButton* add = sized(button("Ajouter…", this, &PlaylistDialog::onAddFiles), kListButtonWidth, "primary");
    m_remove = sized(button("Retirer", this, &PlaylistDialog::onRemoveSelected), kListButtonWidth);
    m_moveUp = sized(button("↑ Monter", this, &PlaylistDialog::onMoveUp), kListButtonWidth);
    m_moveDown = sized(button("↓ Descendre", this, &PlaylistDialog::onMoveDown), kListButtonWidth);
    m_clear = sized(button("Tout effacer", this, &PlaylistDialog::onClearAll), kListButtonWidth);

    m_loop = option("Boucle", "Rejoue la liste depuis le début une fois le dernier média terminé.", true);
    m_shuffle = option("Aléatoire", "Joue les médias dans un ordre aléatoire.");
    m_manual = option("Mode manuel", "Désactive l'avance automatique — l'opérateur décide avec Préc/Proch.");
    connect(m_loop, &QCheckBox::toggled, this, &PlaylistDialog::onLoopToggled);
    connect(m_shuffle, &QCheckBox::toggled, this, &PlaylistDialog::onShuffleToggled);
    connect(m_manual, &QCheckBox::toggled, this, &PlaylistDialog::onManualModeToggled);

    m_start = sized(button("▶  Démarrer", this, &PlaylistDialog::onStart), kTransportButtonWidth, "primary");
    m_stop = sized(button("■  Arrêter", this, &PlaylistDialog::onStop), kTransportButtonWidth, "destructive");
    m_previous = sized(button("⏮  Précédent", this, &PlaylistDialog::onPrevious), kTransportButtonWidth);
    m_next = sized(button("⏭  Prochain", this, &PlaylistDialog::onNext), kTransportButtonWidth);
    QPushButton* close = sized(button("Fermer", this, &QDialog::accept), kTransportButtonWidth);
    m_status = named(plainLabel("État : inactif"), "status");

    setLayout(column(
        {
            row({named(plainLabel("PlayList"), "title"), stretch(), m_count}, {.spacing = 10}),
            grow(row({grow(m_list), column({add, m_remove, gap(6), m_moveUp, m_moveDown, gap(6), m_clear, stretch()},
                                           {.spacing = 8})},
                     {.spacing = 10})),
            row({m_loop, m_shuffle, m_manual, stretch()}, {.spacing = 18}),
            row({m_start, m_stop, gap(8), m_previous, m_next, stretch(), close}, {.spacing = 10}),
            m_status,
        },
        {.spacing = 12, .margins = Margins(18, 16, 18, 16)}));
}

// Takes over the source's files and options, so the dialog shows what the source has. A null
// source detaches the dialog but keeps the files listed, ready for a new start.
void PlaylistDialog::setSource(std::shared_ptr<PlaylistSource> source)
{
    m_source = std::move(source);
    // -1 stands for no row marked yet, so the next refresh selects the playing row even if its
    // position equals the old one.
    m_markedPosition = -1;
    if (m_source) {
        m_files = m_source->files();
        // A changed box runs its toggled handler, which writes the same value back to the source
        // just stored.
        m_loop->setChecked(m_source->loop());
        m_shuffle->setChecked(m_source->shuffle());
    }
    rebuildList();
    refreshStatus();
    updateButtons();
}

// Recreates the rows from m_files, in the same order, so that a row number is also an index into
// m_files. Item pointers and the selection from before are gone afterwards.
void PlaylistDialog::rebuildList()
{
    m_list->clear();
    for (const QString& path : m_files) {
        auto* item = new QListWidgetItem(QFileInfo(path).fileName());
        // The full path stays with the item, as the visible file name may be the same for files
        // from different folders.
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
        m_list->addItem(item);
    }
    m_count->setText(QString(m_files.size() > 1 ? "%1 médias" : "%1 média").arg(m_files.size()));
    // The new rows carry no highlight, so the next refreshStatus() must be free to set it again.
    m_markedPosition = -1;
    updateButtons();
}

void PlaylistDialog::refreshStatus()
{
    if (!m_source || m_files.isEmpty()) {
        m_status->setText("État : inactif");
        return;
    }
    const int position = m_source->currentIndex();
    const int count = m_source->count();
    const QString name = m_source->currentFileInfo();
    // Positions count from 0 and are shown from 1: position 2 of 5 reads 3/5.
    m_status->setText(QString("État : %1  —  Élément %2/%3  —  %4")
                          .arg(stateWord(*m_source), QString::number(position + 1), QString::number(count),
                               name.isEmpty() ? "—" : name));

    // Marking the row on every refresh would take the operator's selection away from under the mouse.
    if (position == m_markedPosition)
        return;
    m_markedPosition = position;
    // Translates the play position into a row. With the order {2, 0, 1}, position 1 plays file 0,
    // so row 0 is selected. The bounds checks cover a position or file number outside the rows
    // shown.
    const std::vector<int> order = m_source->playOrder();
    if (position >= 0 && position < std::ssize(order) && order[position] < m_list->count())
        m_list->setCurrentRow(order[position]);
}

// Derives the buttons from three things: the selection, the presence of files and the source. It
// has to run after a change to one of them.
void PlaylistDialog::updateButtons()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    const bool hasFiles = !m_files.isEmpty();
    m_remove->setEnabled(selected);
    m_moveUp->setEnabled(selected);
    m_moveDown->setEnabled(selected);
    m_clear->setEnabled(hasFiles);
    m_start->setEnabled(hasFiles);
    m_stop->setEnabled(m_source && m_source->state() == SourceState::Active);
    m_previous->setEnabled(m_source && hasFiles);
    m_next->setEnabled(m_source && hasFiles);
}

// Without a source the files simply wait in m_files until onStart() hands them over.
void PlaylistDialog::pushFiles()
{
    if (m_source)
        m_source->setFiles(m_files);
}

void PlaylistDialog::onAddFiles()
{
    Logger::get()->info("[PlaylistDialog] onAddFiles() ENTER");
    const QStringList paths = prompt::openFiles(this, "Ajouter des médias à la PlayList", {}, kFilter);
    Logger::get()->info("[PlaylistDialog] QFileDialog returned {} file(s)", paths.size());
    if (paths.isEmpty())
        return;
    // A path already listed is skipped, so a file appears once however often it is picked.
    for (const QString& path : paths) {
        if (!m_files.contains(path))
            m_files.append(path);
    }
    // The source gets the files first, because refreshStatus() reads the position and count back
    // from it.
    pushFiles();
    rebuildList();
    refreshStatus();
    Logger::get()->info("[PlaylistDialog] Added {} file(s) (total now {})", paths.size(), m_files.size());
}

void PlaylistDialog::onRemoveSelected()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // Matches by path, not by row, so removing one file cannot shift the next. The paths are read
    // before rebuildList() deletes the items.
    for (const QListWidgetItem* item : selected)
        m_files.removeAll(item->data(Qt::UserRole).toString());
    pushFiles();
    rebuildList();
    refreshStatus();
}

void PlaylistDialog::onMoveUp()
{
    // Works on the current row alone, even if several are selected. Row 0, and -1 for no current
    // row, are left alone.
    const int row = m_list->currentRow();
    if (row > 0)
        move(row, row - 1);
}

void PlaylistDialog::onMoveDown()
{
    const int row = m_list->currentRow();
    // The last row has nowhere to go, and -1 means there is no current row.
    if (row >= 0 && row < m_files.size() - 1)
        move(row, row + 1);
}

// Expects neighbouring rows, for which a swap and a move give the same order. The list and the
// source are changed alike so that their indexes keep matching.
void PlaylistDialog::move(int from, int to)
{
    m_files.swapItemsAt(from, to);
    if (m_source)
        m_source->moveItem(from, to);
    // Clears the marked position and the selection, so the row has to be selected again and the
    // position recorded before refreshStatus() runs.
    rebuildList();
    m_list->setCurrentRow(to);
    // The moved row stays the current one, so that the next click moves it further.
    if (m_source)
        m_markedPosition = m_source->currentIndex();
    refreshStatus();
}

void PlaylistDialog::onRowsMoved()
{
    // The widget already has the new order, so the paths are read back from its items. Rebuilding
    // the list here would delete the rows from within the move's own signal.
    m_files.clear();
    for (int row = 0; row < m_list->count(); ++row)
        m_files.append(m_list->item(row)->data(Qt::UserRole).toString());
    pushFiles();
    refreshStatus();
}

void PlaylistDialog::onClearAll()
{
    m_files.clear();
    if (m_source)
        m_source->clear();
    rebuildList();
    refreshStatus();
}

void PlaylistDialog::onLoopToggled(bool loop)
{
    // Without a source the check box alone holds the choice, and onStart() reads it from there.
    // The same goes for shuffle.
    if (m_source)
        m_source->setLoop(loop);
}

void PlaylistDialog::onShuffleToggled(bool shuffle)
{
    if (m_source)
        m_source->setShuffle(shuffle);
}

void PlaylistDialog::onManualModeToggled(bool manual)
{
    m_manualMode = manual;
    Logger::get()->info("[PlaylistDialog] Manual mode -> {}", manual ? "on" : "off");
}

// Starts the existing source after giving it the current files and options, or makes a new one. A
// new source goes through the register hook if there is one; otherwise the dialog keeps and starts
// it itself.
void PlaylistDialog::onStart()
{
    if (m_files.isEmpty())
        return;
    if (m_source) {
        m_source->setFiles(m_files);
        m_source->setLoop(m_loop->isChecked());
        m_source->setShuffle(m_shuffle->isChecked());
        // An active source takes the new files and options without being started a second time.
        if (m_source->state() != SourceState::Active)
            m_source->start();
    } else {
        auto prepared = std::make_shared<PlaylistSource>(kNoSource, "PlayList");
        prepared->setFiles(m_files);
        prepared->setLoop(m_loop->isChecked());
        prepared->setShuffle(m_shuffle->isChecked());
        if (m_register) {
            // The hook gets a source that is set up but not started, and it may return a different
            // object; what it returns is the one used from here on. The dialog does not call
            // start() on it.
            std::shared_ptr<PlaylistSource> registered = m_register(std::move(prepared));
            if (!registered) {
                // A null result leaves m_source empty and emits no signal, so another start tries
                // again from the beginning.
                Logger::get()->warn("[PlaylistDialog] register callback returned null; abort start");
                return;
            }
            m_source = std::move(registered);
        } else {
            m_source = std::move(prepared);
            m_source->start();
        }
        // Positions of the new source have nothing to do with a mark from before, so the playing
        // row is selected afresh.
        m_markedPosition = -1;
    }
    Logger::get()->info("[PlaylistDialog] onStart -> {} items, loop={} shuffle={}", m_files.size(), m_loop->isChecked(),
                        m_shuffle->isChecked());
    emit playlistStarted(m_source);
    refreshStatus();
    updateButtons();
}

void PlaylistDialog::onStop()
{
    if (!m_source)
        return;
    // The source is kept after stopping, so the next onStart() reuses it instead of registering
    // another.
    m_source->stop();
    Logger::get()->info("[PlaylistDialog] onStop");
    emit playlistStopped(m_source);
    refreshStatus();
    updateButtons();
}

void PlaylistDialog::onPrevious()
{
    if (!m_source)
        return;
    m_source->previous();
    // Refreshed at once, so that the new position shows without waiting for the timer. The same
    // holds for onNext().
    refreshStatus();
}

void PlaylistDialog::onNext()
{
    if (!m_source)
        return;
    m_source->next();
    refreshStatus();
}

// Plays the clicked file, starting the playlist first if there is no source yet.
void PlaylistDialog::onItemDoubleClicked(QListWidgetItem* item)
{
    const int row = m_list->row(item);
    if (row < 0)
        return;
    // Copied before onStart(), whose signal may run code that rebuilds the list and deletes the
    // item.
    const QString path = item->data(Qt::UserRole).toString();
    if (!m_source)
        onStart();
    // Still null if the register hook refused the new source.
    if (!m_source)
        return;
    // Under shuffle the row is not the play position: find the position that plays this file.
    const std::vector<int> order = m_source->playOrder();
    const QStringList files = m_source->files();
    // Searches the play order for the clicked path. If it is file 2 and the order is {1, 2, 0},
    // the match is at position 1, and that is what jumpTo() gets. QStringList::value() returns an
    // empty string for an index out of range instead of failing.
    const auto found = std::ranges::find_if(order, [&](int index) { return files.value(index) == path; });
    if (found != order.end())
        m_source->jumpTo(int(found - order.begin()));
    refreshStatus();
}

} // namespace sorvane
