/*
 * Declares the tab that loads its widgets with refresh() or reset() and writes user edits back to
 * the document or the selected object through the shared context.
 */
#pragma once

#include <QWidget>

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace sorvane::designer {

class DesignerObject;
enum class FieldType;
struct InspectorContext;

/// The inspector's last tab: the template's data fields and the selected object's bindings. GUI thread only.
class DataTab : public QWidget {
    Q_OBJECT

public:
    explicit DataTab(InspectorContext& context, QWidget* parent = nullptr);

    void refresh(const DesignerObject& object);
    void reset();

    void addField();
    void removeSelectedField();
    void onFieldItemChanged(QTableWidgetItem* item);
    void onBindingEdited(const QString& key);

    QTableWidget* fieldTable() const { return m_fields; }
    QLineEdit* bindingField(const QString& key) const;

    static QString typeWord(FieldType type);
    static FieldType typeFromWord(const QString& word);

private:
    InspectorContext& m_context;
    QTableWidget* m_fields;
    // Holds the keys and their line edits in form order; bindingField() searches it in turn and
    // returns null when the key is absent.
    std::vector<std::pair<QString, QLineEdit*>> m_bindings;
};

} // namespace sorvane::designer
