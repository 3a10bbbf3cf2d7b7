#include "ui/inputs/TitlePage.h"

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
    connect(m_presetList, &QComboBox::currentIndexChanged, this, &TitlePage::onPresetChanged);
}

void TitlePage::addPresetGroup(const std::vector<Preset>& presets)
{
    if (m_presetList->count() > 0)
        m_presetList->insertSeparator(m_presetList->count());
    for (const Preset& preset : presets) {
        m_presets[preset.id] = preset;
        m_presetList->addItem(preset.name, preset.id);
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
    const QVariant id = m_presetList->itemData(index);
    if (!id.isValid())
        return;
    const Preset& preset = m_presets.at(id.toInt());
    m_description->setText(preset.description);
    m_text->setPlaceholderText(preset.placeholder);
    m_text->setEnabled(preset.id != kFullDesignerId);
    m_hint->setText(preset.hint);
}

} // namespace sorvane
