/*
 * Edits the colours, border and corners of the selected object, and applies, saves and deletes
 * presets of the style library. The colour members hold the values and the swatches only show
 * them, so the two are set together. Field edits go through the shared commit, which calls
 * writeTo, while applying a preset writes straight into the object and then refreshes the panel.
 * The list follows the library's change signal and finds presets by name.
 */
#include "designer/editor/inspector/StylesTab.h"

#include "designer/editor/inspector/InspectorContext.h"
#include "designer/model/DesignerObject.h"
#include "designer/runtime/StyleLibrary.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QListWidget>

namespace sorvane::designer {
namespace {

// What the tab shows without a selection: white text, a partly transparent black fill and an
// invisible border.
const QColor kTextColor{255, 255, 255};
const QColor kFillColor{0, 0, 0, 180};
const QColor kBorderColor{0, 0, 0, 0};

} // namespace

StylesTab::StylesTab(InspectorContext& context, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_textButton(inspector::colorButton(28)),
      m_fillButton(inspector::colorButton(28)),
      m_borderButton(inspector::colorButton(28)),
      m_borderWidth(spinBox({.max = 40, .suffix = " px"})),
      m_cornerRadius(spinBox({.max = 200, .suffix = " px"})),
      m_presets(new QListWidget)
{
    m_presets->setMinimumHeight(160);
    m_presets->setAlternatingRowColors(true);
    auto* content = panel(
        column({inspector::makeGroupBox("Couleurs", form({{"Couleur texte", m_textButton},
                                                          {"Remplissage", m_fillButton},
                                                          {"Bordure", m_borderButton},
                                                          {"Épaisseur", m_borderWidth},
                                                          {"Arrondi", m_cornerRadius}},
                                                         {.spacing = 6, .margins = Margins(8, 16, 8, 8)})),
                inspector::makeGroupBox(
                    "Bibliothèque de styles",
                    column({m_presets, row({button("Appliquer", this, &StylesTab::applySelectedPreset),
                                            button("Enregistrer...", this, &StylesTab::savePresetFromSelection),
                                            button("Supprimer", this, &StylesTab::deleteSelectedPreset), stretch()})},
                           {.spacing = 4, .margins = Margins(8, 16, 8, 8)})),
                stretch()},
               {.spacing = 8, .margins = 8}));
    setLayout(column({scrollPage(content)}, {.margins = 0}));

    // The pointer to member lets one handler serve the three colours, and it reads the member at
    // the time of the click, so the dialog opens on the current object's colour.
    const auto picking = [this](QPushButton* button, QColor StylesTab::*color) {
        connect(button, &QPushButton::clicked, this, [this, button, color] {
            inspector::pickColor(m_context.panel, button, this->*color);
            m_context.commit();
        });
    };
    picking(m_textButton, &StylesTab::m_textColor);
    picking(m_fillButton, &StylesTab::m_fillColor);
    picking(m_borderButton, &StylesTab::m_borderColor);
    const auto commit = [this] { m_context.commit(); };
    connect(m_borderWidth, &QSpinBox::valueChanged, this, commit);
    connect(m_cornerRadius, &QSpinBox::valueChanged, this, commit);
    // Saving and deleting do not touch the list themselves; it is rebuilt from this signal. The
    // direct call below lists the presets that are already there.
    connect(&StyleLibrary::instance(), &StyleLibrary::libraryChanged, this, &StylesTab::rebuildPresetList);
    rebuildPresetList();
}

// The members must be set as well as the swatches, because writeTo reads the members: a stale one
// would put the former object's colour into this one at the next commit.
void StylesTab::refresh(const DesignerObject& object)
{
    m_textColor = object.style.textColor;
    m_fillColor = object.style.fillColor;
    m_borderColor = object.style.borderColor;
    inspector::setColorButton(m_textButton, m_textColor);
    inspector::setColorButton(m_fillButton, m_fillColor);
    inspector::setColorButton(m_borderButton, m_borderColor);
    m_borderWidth->setValue(object.style.borderWidth);
    m_cornerRadius->setValue(object.style.cornerRadius);
}

void StylesTab::reset()
{
    m_textColor = kTextColor;
    m_fillColor = kFillColor;
    m_borderColor = kBorderColor;
    inspector::setColorButton(m_textButton, m_textColor);
    inspector::setColorButton(m_fillButton, m_fillColor);
    inspector::setColorButton(m_borderButton, m_borderColor);
    m_borderWidth->setValue(0);
    m_cornerRadius->setValue(0);
    // Drops the choice, so applying or deleting finds no current item and does nothing.
    m_presets->setCurrentRow(-1);
}

void StylesTab::writeTo(DesignerObject& object) const
{
    object.style.textColor = m_textColor;
    object.style.fillColor = m_fillColor;
    object.style.borderColor = m_borderColor;
    object.style.borderWidth = m_borderWidth->value();
    object.style.cornerRadius = m_cornerRadius->value();
}

void StylesTab::rebuildPresetList()
{
    m_presets->clear();
    for (const StylePreset& preset : StyleLibrary::instance().presets()) {
        // Passing the list to the constructor appends the item and gives the list its ownership,
        // so clear also deletes it.
        auto* item = new QListWidgetItem(QString("%1  —  %2").arg(preset.name, preset.category), m_presets);
        // The label also holds the category, so the bare name is kept here as the key for the
        // library.
        item->setData(Qt::UserRole, preset.name);
        if (!preset.previewColor.isEmpty()) {
            QPixmap swatch(16, 16);
            swatch.fill(QColor::fromString(preset.previewColor));
            item->setIcon(QIcon(swatch));
        }
    }
}

void StylesTab::applySelectedPreset()
{
    DesignerObject* object = m_context.selectedObject();
    const QListWidgetItem* item = m_presets->currentItem();
    if (!object || !item)
        return;
    // Looked up by name at each click, so no pointer into the library is kept; a name it no longer
    // knows changes nothing.
    const StylePreset* preset = StyleLibrary::instance().find(item->data(Qt::UserRole).toString());
    if (!preset)
        return;
    // Replaces the whole style, not just this tab's fields: font, alignment and the auto-size
    // flags come from the preset too.
    object->style = preset->style;
    object->effects = preset->effects;
    m_context.objectChanged(*object);
    // The fields still hold the former style, and the next commit would write it back over the
    // preset.
    m_context.refresh();
}

// Counts up from the number of presets plus one until a name is free. With three presets it tries
// "Mon style 4" first. If "Mon style 1" of three is then deleted, two remain, 3 is still taken and
// the result is 4.
QString StylesTab::freePresetName()
{
    const StyleLibrary& library = StyleLibrary::instance();
    for (size_t number = library.presets().size() + 1;; ++number) {
        const QString name = QString("Mon style %1").arg(number);
        if (!library.find(name))
            return name;
    }
}

void StylesTab::savePresetFromSelection()
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    // The free name keeps the new preset from sharing one with an existing preset. The preview
    // colour drops the alpha, so a fill of #b4000000 gets a solid #000000 swatch.
    StyleLibrary::instance().savePreset({.name = freePresetName(),
                                         .category = "Personnel",
                                         .previewColor = object->style.fillColor.name(QColor::HexRgb),
                                         .style = object->style,
                                         .effects = object->effects});
}

void StylesTab::deleteSelectedPreset()
{
    // The name is read out before the removal, as rebuilding the list deletes the item.
    if (const QListWidgetItem* item = m_presets->currentItem())
        StyleLibrary::instance().removePreset(item->data(Qt::UserRole).toString());
}

} // namespace sorvane::designer
