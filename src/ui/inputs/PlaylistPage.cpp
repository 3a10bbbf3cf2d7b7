/*
 * Gathers the files of a playlist in a list widget, which is the only record of them: files()
 * reads the paths back row by row. The file prompt and the media picker both add through append(),
 * which goes to the end and keeps duplicates.
 */
#include "ui/inputs/PlaylistPage.h"

#include "ui/inputs/MediaPickerDialog.h"
#include "ui/inputs/PageParts.h"
#include "widgets/Controls.h"
#include "widgets/Prompts.h"

#include <QListWidget>

namespace sorvane {

PlaylistPage::PlaylistPage(QWidget* parent)
    : QWidget(parent),
      m_files(new QListWidget),
      m_fromInputs(button("📁 Depuis les entrées", this, &PlaylistPage::pickFromInputs))
{
    m_files->setMinimumHeight(220);
    // Retirer deletes the selected items, and a deleted QListWidgetItem removes itself from its
    // list. selectedItems() returns a separate list, so the deletions do not disturb the loop.
    setLayout(pageColumn({
        plainLabel("Fichiers de la liste (ordre de lecture) :"),
        grow(m_files),
        row({button("Ajouter…", this, &PlaylistPage::pickFiles), m_fromInputs,
             button("Retirer", this, [this] { qDeleteAll(m_files->selectedItems()); }),
             button("Vider", m_files, &QListWidget::clear), stretch()},
            {.spacing = 8}),
        hintLabel("Lecture séquentielle des fichiers ; passe au suivant à la fin du média courant. "
                  "Boucle activée par défaut."),
    }));
    // A child hidden explicitly stays hidden when the page is shown, until setInputMedia() brings
    // paths.
    m_fromInputs->hide();
}

void PlaylistPage::setInputMedia(const QStringList& paths, const QStringList& names)
{
    m_inputPaths = paths;
    m_inputNames = names;
    m_fromInputs->setVisible(!paths.isEmpty());
}

QStringList PlaylistPage::files() const
{
    QStringList paths;
    for (int i = 0; i < m_files->count(); ++i)
        paths.append(pathOf(*m_files->item(i)));
    return paths;
}

void PlaylistPage::pickFiles()
{
    // An empty result adds nothing.
    append(prompt::openFiles(this, "Ajouter à la liste", {},
                             "Médias (*.mp4 *.mkv *.avi *.mov *.webm *.png *.jpg *.jpeg);;Tous les fichiers (*)"));
}

void PlaylistPage::pickFromInputs()
{
    MediaPickerDialog picker(m_inputPaths, m_inputNames, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // Cancelling has already returned silently; confirming without a tick gets a notice, so the
    // click does not seem ignored.
    if (const QStringList paths = picker.checkedPaths(); !paths.isEmpty())
        append(paths);
    else
        prompt::information(this, "Sélection vide",
                            "Aucun élément coché. Coche au moins un média avant de cliquer Ajouter.");
}

void PlaylistPage::append(const QStringList& paths)
{
    for (const QString& path : paths)
        appendPathEntry(*m_files, path);
}

} // namespace sorvane
