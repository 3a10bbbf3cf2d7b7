/*
 * Shows the given media with check boxes and returns the paths of the ticked ones in list order.
 * The full path is stored in each entry by appendPathEntry(), so the visible text can be rewritten
 * without affecting the result.
 */
#include "ui/inputs/MediaPickerDialog.h"

#include "ui/inputs/PageParts.h"
#include "widgets/Controls.h"

#include <QListWidget>

namespace sorvane {

MediaPickerDialog::MediaPickerDialog(const QStringList& paths, const QStringList& names, QWidget* parent)
    : QDialog(parent), m_media(new QListWidget)
{
    setWindowTitle("Sélectionner depuis les entrées");
    setMinimumSize(420, 360);

    m_media->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QListWidgetItem* entry = appendPathEntry(*m_media, paths[i]);
        // The text set by appendPathEntry() serves as fallback: with three paths and two names,
        // the third entry shows its file name.
        entry->setText(QString("%1   —   %2").arg(names.value(i, entry->text()), paths[i]));
        // Setting a check state is what makes the box appear, even when the state is unchecked.
        entry->setCheckState(Qt::Unchecked);
    }

    QPushButton* add = button("Ajouter", this, &QDialog::accept);
    setLayout(column({
        plainLabel("Coche les médias à ajouter à la liste :"),
        grow(m_media),
        row({button("Tout cocher", this, &MediaPickerDialog::checkAll), stretch(),
             button("Annuler", this, &QDialog::reject), add}),
    }));
    add->setDefault(true);
}

QStringList MediaPickerDialog::checkedPaths() const
{
    QStringList paths;
    for (int i = 0; i < m_media->count(); ++i) {
        const QListWidgetItem& entry = *m_media->item(i);
        // Ticking counts, not selection: a highlighted but unticked entry is left out.
        if (entry.checkState() == Qt::Checked && !pathOf(entry).isEmpty())
            paths.append(pathOf(entry));
    }
    return paths;
}

void MediaPickerDialog::checkAll()
{
    for (int i = 0; i < m_media->count(); ++i)
        m_media->item(i)->setCheckState(Qt::Checked);
}

} // namespace sorvane
