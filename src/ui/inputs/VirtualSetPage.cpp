/*
 * Lets the operator choose a virtual set folder by typing, browsing or picking a detected set. The
 * folder field holds the one result: choosing an entry copies its path there, and folder() reads
 * nothing else.
 */
#include "ui/inputs/VirtualSetPage.h"

#include "ui/inputs/FileField.h"
#include "ui/inputs/PageParts.h"
#include "virtualsets/VirtualSetFolders.h"
#include "widgets/Controls.h"
#include "widgets/Prompts.h"

#include <QDir>
#include <QListWidget>

namespace sorvane {

VirtualSetPage::VirtualSetPage(QWidget* parent)
    : QWidget(parent),
      m_folder(new FileField("Exemple : C:/Program Files (x86)/Pellora/VirtualSets/NewsStudio",
                             [this](const QString& current) { return pickFolder(current); })),
      m_sets(new QListWidget)
{
    m_sets->setObjectName("vsetPresetList");
    setLayout(pageColumn({plainLabel("Dossier du Virtual Set (contenant config.xml) :"), m_folder, gap(8),
                          plainLabel("Presets détectés (double-cliquez pour valider) :"), grow(m_sets)}));

    connect(m_sets, &QListWidget::currentItemChanged, this, &VirtualSetPage::choose);
    // The field is filled before the signal goes out, so a receiver can already read folder().
    // Double-clicking the notice confirms nothing.
    connect(m_sets, &QListWidget::itemDoubleClicked, this, [this](const QListWidgetItem* entry) {
        if (choose(entry))
            emit setConfirmed();
    });
    showSets(vset::findVirtualSets(vset::virtualSetRoots()));
}

void VirtualSetPage::showSets(const QStringList& folders)
{
    m_sets->clear();
    for (const QString& folder : folders)
        appendPathEntry(*m_sets, folder);
    // Without flags the notice cannot be selected, and choose() recognises it by that.
    if (folders.isEmpty())
        (new QListWidgetItem("(aucun preset détecté)", m_sets))->setFlags(Qt::NoItemFlags);
}

QString VirtualSetPage::folder() const
{
    return m_folder->path().trimmed();
}

QString VirtualSetPage::pickFolder(const QString& current)
{
    QString start = current;
    // Starts from the typed folder, else the first root, else the home folder.
    if (start.isEmpty()) {
        const QStringList roots = vset::virtualSetRoots();
        start = roots.isEmpty() ? QDir::homePath() : roots.first();
    }
    const QString chosen = prompt::directory(this, "Sélectionner un dossier Virtual Set", start);
    // An empty answer is passed on so that FileField keeps its text. On Windows "C:/Sets/News"
    // becomes "C:\Sets\News".
    return chosen.isEmpty() ? chosen : QDir::toNativeSeparators(chosen);
}

bool VirtualSetPage::choose(const QListWidgetItem* entry)
{
    // The entry is null when the list has no current item.
    if (!entry || entry->flags() == Qt::NoItemFlags)
        return false;
    m_folder->setPath(pathOf(*entry));
    return true;
}

} // namespace sorvane
