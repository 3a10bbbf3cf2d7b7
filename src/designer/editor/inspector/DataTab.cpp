/*
 * Edits the template's schema in a three-column table and the selected object's bindings in four
 * line edits, both through the shared InspectorContext. Table row n stands for schema[n], and the
 * field handlers rely on it, so adding or removing a field changes the vector first and then
 * refreshes through the context. A cell edit goes straight into the schema and marks the document
 * modified, while a binding edit is reported with objectChanged().
 */
#include "designer/editor/inspector/DataTab.h"

#include "designer/editor/inspector/InspectorContext.h"
#include "designer/model/DesignerState.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace sorvane::designer {
namespace {

struct BindingRow {
    const char* label;
    const char* placeholder;
    const char* key;
};

// The order here is the order of the form rows. The key, not the label, is what a binding is
// stored under in the object, so a label can change freely but a key cannot.
constexpr BindingRow kBindingRows[] = {
    {"Texte", "ex: ${playerName}", "text"},
    {"Couleur fond", "ex: ${color1}", "fillColor"},
    {"Image", "ex: ${logoPath}", "image"},
    {"Visible", "ex: ${score > 0}", "visible"},
};

struct TypeWords {
    FieldType type;
    const char* shown;
    std::initializer_list<const char*> accepted;
};

// Text has no entry: typeWord() shows it as "string" and typeFromWord() falls back to it. Accepted
// words must be lower case, because the typed word is lowered before it is compared.
const TypeWords kTypeWords[] = {
    {FieldType::Int, "int", {"int", "integer"}},    {FieldType::Double, "double", {"double", "float"}},
    {FieldType::Bool, "bool", {"bool", "boolean"}}, {FieldType::Color, "color", {"color"}},
    {FieldType::Image, "image", {"image"}},
};

} // namespace

DataTab::DataTab(InspectorContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_fields(new QTableWidget(0, 3))
{
    m_fields->setHorizontalHeaderLabels({"Nom", "Type", "Valeur par défaut"});
    m_fields->horizontalHeader()->setStretchLastSection(true);
    m_fields->verticalHeader()->hide();
    m_fields->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With all triggers on, a cell opens for editing as soon as it becomes current; the finished
    // edit arrives through itemChanged.
    m_fields->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_fields->setMinimumHeight(140);

    auto* bindings = form({}, {.spacing = 4, .margins = Margins(8, 16, 8, 8)});
    for (const BindingRow& entry : kBindingRows) {
        auto* field = new QLineEdit;
        field->setPlaceholderText(entry.placeholder);
        bindings->addRow(entry.label, field);
        m_bindings.emplace_back(entry.key, field);
        // editingFinished comes on Return or on loss of focus, so a half-typed expression is not
        // stored at each keystroke. The lambda owns its copy of the key.
        connect(field, &QLineEdit::editingFinished, this, [this, key = QString(entry.key)] { onBindingEdited(key); });
    }
    QLabel* hint = new QLabel("<span style='color:#8a8a95;font-size:10px;'>Modifier la valeur par défaut d'un champ "
                              "ci-dessus pour voir le rendu mis à jour. La valeur sera sérialisée dans le "
                              "template.</span>");
    hint->setWordWrap(true);

    auto* content = panel(
        column({inspector::makeGroupBox(
                    "Champs (schéma template)",
                    column({m_fields, row({button("+ Ajouter", this, &DataTab::addField),
                                           button("− Supprimer", this, &DataTab::removeSelectedField), stretch()})},
                           {.spacing = 4, .margins = Margins(8, 16, 8, 8)})),
                inspector::makeGroupBox("Liaisons (objet sélectionné)", bindings),
                inspector::makeGroupBox("Tester en direct",
                                        form({{"", hint}}, {.spacing = 4, .margins = Margins(8, 16, 8, 8)})),
                stretch()},
               {.spacing = 8, .margins = 8}));
    setLayout(column({scrollPage(content)}, {.margins = 0}));
    connect(m_fields, &QTableWidget::itemChanged, this, &DataTab::onFieldItemChanged);
}

QString DataTab::typeWord(FieldType type)
{
    for (const TypeWords& words : kTypeWords) {
        if (words.type == type)
            return words.shown;
    }
    return "string";
}

// "Integer" is lowered to "integer" and gives Int, while an unlisted word such as "date" gives
// Text. The cell keeps the word as typed until the next refresh() writes the one from typeWord().
FieldType DataTab::typeFromWord(const QString& word)
{
    const QString lower = word.toLower();
    for (const TypeWords& words : kTypeWords) {
        for (const char* accepted : words.accepted) {
            if (lower == accepted)
                return words.type;
        }
    }
    return FieldType::Text;
}

QLineEdit* DataTab::bindingField(const QString& key) const
{
    for (const auto& [bindingKey, field] : m_bindings) {
        if (bindingKey == key)
            return field;
    }
    return nullptr;
}

// Call this only with a document open, since the pointer is used without a test. reset() is the
// counterpart that needs neither document nor object.
void DataTab::refresh(const DesignerObject& object)
{
    const std::vector<TemplateField>& schema = m_context.document()->schema;
    {
        // Filling cells emits itemChanged, which would send each value back through
        // onFieldItemChanged() and could mark the document modified by merely showing it.
        const QSignalBlocker blocker(m_fields);
        m_fields->setRowCount(int(schema.size()));
        for (int row = 0; row < int(schema.size()); ++row) {
            const TemplateField& field = schema[size_t(row)];
            m_fields->setItem(row, 0, new QTableWidgetItem(field.name));
            m_fields->setItem(row, 1, new QTableWidgetItem(typeWord(field.type)));
            m_fields->setItem(row, 2, new QTableWidgetItem(field.defaultValue.toVariant().toString()));
        }
    }
    // No blocker is needed here, because setText() does not emit editingFinished. A key with no
    // binding gives an empty line.
    for (const auto& [key, field] : m_bindings)
        field->setText(object.bindings.value(key));
}

void DataTab::reset()
{
    {
        const QSignalBlocker blocker(m_fields);
        m_fields->setRowCount(0);
    }
    for (const auto& binding : m_bindings)
        binding.second->clear();
}

void DataTab::addField()
{
    DesignerTemplate* document = m_context.document();
    if (!document)
        return;
    // The size is read before the push, so a schema of two fields gets "field_3".
    document->schema.push_back({.name = QString("field_%1").arg(document->schema.size() + 1),
                                .type = FieldType::Text,
                                .defaultValue = QString()});
    m_context.state->setModified(true);
    m_context.refresh();
}

void DataTab::removeSelectedField()
{
    DesignerTemplate* document = m_context.document();
    if (!document)
        return;
    // currentRow() is -1 when no cell is current, and the range test also covers an empty schema.
    const int row = m_fields->currentRow();
    if (row < 0 || row >= int(document->schema.size()))
        return;
    document->schema.erase(document->schema.begin() + row);
    m_context.state->setModified(true);
    m_context.refresh();
}

void DataTab::onFieldItemChanged(QTableWidgetItem* item)
{
    DesignerTemplate* document = m_context.document();
    // Changes made while the panel loads its controls are not user edits and must not reach the
    // schema.
    if (!item || m_context.updating || !document)
        return;
    const int row = item->row();
    if (row < 0 || row >= int(document->schema.size()))
        return;
    TemplateField& field = document->schema[size_t(row)];
    const QString text = item->data(Qt::DisplayRole).toString();
    switch (item->column()) {
    case 0:
        field.name = text;
        break;
    case 1:
        field.type = typeFromWord(text);
        break;
    case 2:
        field.defaultValue = text;
        break;
    default:
        // Returning here skips setModified(), so a column without a field behind it leaves the
        // document unmodified.
        return;
    }
    m_context.state->setModified(true);
}

void DataTab::onBindingEdited(const QString& key)
{
    if (!m_context.canEdit())
        return;
    DesignerObject& object = *m_context.selectedObject();
    // The key must be one from kBindingRows, since bindingField() returns null for others and the
    // result is used at once.
    const QString text = bindingField(key)->text();
    // Clearing the line removes the key instead of storing an empty expression; refresh() shows
    // both cases alike.
    if (text.isEmpty())
        object.bindings.remove(key);
    else
        object.bindings.insert(key, text);
    m_context.objectChanged(object);
}

} // namespace sorvane::designer
