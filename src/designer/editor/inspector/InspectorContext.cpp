/*
 * Gives the inspector's tabs their access to the selection and the document, and the small helpers
 * for group boxes, colour swatches and combos. Without a state, both lookups give null.
 */
#include "designer/editor/inspector/InspectorContext.h"

#include "designer/model/DesignerState.h"
#include "widgets/Controls.h"
#include "widgets/Prompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>

namespace sorvane::designer {

DesignerObject* InspectorContext::selectedObject() const
{
    return state ? state->selectedObject() : nullptr;
}

DesignerTemplate* InspectorContext::document() const
{
    return state ? state->currentTemplate() : nullptr;
}

// Needs a state, which a caller that got its object from selectedObject has.
void InspectorContext::objectChanged(const DesignerObject& object) const
{
    state->setModified(true);
    emit state->objectMutated(object.id);
}

namespace inspector {

QGroupBox* makeGroupBox(const QString& title, QLayout* layout)
{
    auto* box = new QGroupBox(escapeMnemonics(title));
    box->setObjectName("inspectorGroup");
    box->setLayout(layout);
    return box;
}

QPushButton* colorButton(int height)
{
    QPushButton* result = button({});
    result->setObjectName("colorSwatch");
    result->setFixedHeight(height);
    return result;
}

void setColorButton(QPushButton* button, const QColor& color)
{
    if (!button)
        return;
    // Alpha comes first, as style sheets read eight digits: black with alpha 180 gives #b4000000.
    const QString name = color.name(QColor::HexArgb);
    button->setStyleSheet(QString("QPushButton { background: %1; border: 1px solid #4a4a55;  border-radius: 4px; "
                                  "color: white; font-weight: bold; }QPushButton:hover { border-color: #5cb8ff; }")
                              .arg(name));
    button->setText(name.toUpper());
}

// Only the caller's colour and the swatch change here; writing the colour into an object is left
// to the caller's commit.
void pickColor(QWidget* parent, QPushButton* button, QColor& color)
{
    if (const std::optional<QColor> picked =
            prompt::color(parent, "Choisir une couleur", color, prompt::Alpha::Editable);
        picked && picked->isValid()) {
        color = *picked;
        setColorButton(button, color);
    }
}

void selectData(QComboBox* combo, const QVariant& value)
{
    // findData gives -1 for an unknown value, which would leave the combo blank, so the first item
    // stands in.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace inspector
} // namespace sorvane::designer
