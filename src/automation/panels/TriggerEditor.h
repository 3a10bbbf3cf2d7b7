// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sorvane {

class TriggerEngine;

/// Lists the rules of a trigger engine, each with a check box for its enabled flag, and adds, edits and deletes them.
/// The engine's rule list is the only model. GUI thread only.
class TriggerEditor : public QWidget {
    Q_OBJECT

public:
    /// @p engine must not be null and must outlive the editor.
    explicit TriggerEditor(TriggerEngine* engine, QWidget* parent = nullptr);
    ~TriggerEditor() override;

    void refresh();

signals:
    /// After every change that the editor makes to the rules.
    void rulesChanged();

private slots:
    void onAddRule();
    void onEditRule();
    void onDeleteRule();
    void onToggleEnabled(QListWidgetItem* item);
    void onSelectionChanged();

private:
    void buildUi();
    void refreshList();

    /// The rule index of the current item, or -1.
    int currentIndex() const;

    TriggerEngine* m_engine;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

} // namespace sorvane
