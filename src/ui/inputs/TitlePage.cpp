/*
 * Offers the title presets in a combo box and shows the description, placeholder and hint of the
 * current one. Each entry carries its preset id as data, and the id is read from there, never from
 * the row number.
 */
#include "ui/inputs/TitlePage.h"

#include "designer/catalogue/TitlePresets.h"
#include "ui/inputs/PageParts.h"
#include "widgets/Controls.h"

#include <QLineEdit>

namespace sorvane {

TitlePage::TitlePage(QWidget* parent)
    : QWidget(parent),
      m_presetList(new QComboBox),
      m_description(hintLabel()),
      m_text(new QLineEdit),
      m_hint(hintLabel())
{
    setLayout(pageColumn({plainLabel("Modèle :"), m_presetList, m_description, gap(6), plainLabel("Texte à afficher :"),
                          m_text, m_hint, stretch()}));
    // Connected before the list is filled: the first item added becomes current and emits the
    // signal, which fills in the texts.
    connect(m_presetList, &QComboBox::currentIndexChanged, this, &TitlePage::onPresetChanged);
    listPresets();
}

void TitlePage::listPresets()
{
    QString category;
    for (const int id : TitlePresets::ids()) {
        // A separator goes in where the category changes, so ids must arrive grouped: categories
        // A, A, B give one, before B.
        if (!category.isEmpty() && category != TitlePresets::categoryName(id))
            m_presetList->insertSeparator(m_presetList->count());
        category = TitlePresets::categoryName(id);
        m_presetList->addItem(TitlePresets::displayName(id), id);
    }
}

int TitlePage::templateId() const
{
    return m_presetList->currentData().toInt();
}

QString TitlePage::text() const
{
    return m_text->text();
}

void TitlePage::onPresetChanged(int index)
{
    const QVariant entry = m_presetList->itemData(index);
    // Separators and index -1 carry no id.
    if (!entry.isValid())
        return;
    const int id = entry.toInt();
    m_description->setText(TitlePresets::description(id));
    m_text->setPlaceholderText(TitlePresets::placeholder(id));
    m_text->setEnabled(id != TitlePresets::kFullDesignerId);
    m_hint->setText(TitlePresets::hint(id));
}

} // namespace sorvane
