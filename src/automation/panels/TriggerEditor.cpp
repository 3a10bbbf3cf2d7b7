// Only the tests reach this file: nothing in the program uses it yet.
#include "automation/panels/TriggerEditor.h"

#include "automation/panels/TriggerEditDialog.h"
#include "automation/triggers/TriggerEngine.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"

#include <QListWidget>

namespace sorvane {

TriggerEditor::TriggerEditor(TriggerEngine* engine, QWidget* parent) : QWidget(parent), m_engine(engine)
{
    buildUi();
    // A firing rule rebuilds the whole list, which also drops the current selection.
    connect(m_engine, &TriggerEngine::ruleFired, this, &TriggerEditor::refreshList);
    refreshList();
}

TriggerEditor::~TriggerEditor() = default;

void TriggerEditor::buildUi()
{
    QLabel* title = plainLabel("Trigger Rules");
    title->setStyleSheet("font-weight: bold; font-size: 13px;");
    m_list = new QListWidget;
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = button("Add", this, &TriggerEditor::onAddRule);
    m_edit = button("Edit", this, &TriggerEditor::onEditRule);
    m_delete = button("Delete", this, &TriggerEditor::onDeleteRule);
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);

    connect(m_list, &QListWidget::itemDoubleClicked, this, &TriggerEditor::onEditRule);
    // itemChanged comes for any change to an item, not just for its check box, so code that alters
    // items in the list must block the list's signals as refreshList() does.
    connect(m_list, &QListWidget::itemChanged, this, &TriggerEditor::onToggleEnabled);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TriggerEditor::onSelectionChanged);

    setLayout(column({title, m_list, row({m_add, m_edit, m_delete, stretch()})}, {.margins = Margins(4)}));
}

void TriggerEditor::refresh()
{
    refreshList();
}

void TriggerEditor::refreshList()
{
    // While this lives the list sends no signals, so a rebuild can reach neither
    // onToggleEnabled(), which would write back to the engine, nor onSelectionChanged().
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    const std::vector<TriggerRule>& rules = m_engine->rules();
    for (int index = 0; index < std::ssize(rules); ++index) {
        const TriggerRule& rule = rules[index];
        // The three texts go into one arg() call, which fills all places in a single pass; a rule
        // named "%3" is therefore shown as it is.
        auto* item = new QListWidgetItem(QString("[%1] %2  ->  %3")
                                             .arg(TriggerEngine::eventTypeName(rule.eventType), rule.name,
                                                  TriggerEngine::actionTypeName(rule.actionType)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
        // Ties the item to its rule by position. The number is good only until the rule list
        // changes, hence the rebuild after every add, edit and delete.
        item->setData(Qt::UserRole, index);
        m_list->addItem(item);
    }
}

int TriggerEditor::currentIndex() const
{
    const QListWidgetItem* item = m_list->currentItem();
    const int index = item ? item->data(Qt::UserRole).toInt() : -1;
    // The stored index is checked against the engine again, as the rules may have become fewer
    // since the list was built. Edit and Delete do nothing on -1.
    return index >= 0 && index < std::ssize(m_engine->rules()) ? index : -1;
}

void TriggerEditor::onSelectionChanged()
{
    const bool selected = !m_list->selectedItems().isEmpty();
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TriggerEditor::onToggleEnabled(QListWidgetItem* item)
{
    const int index = item->data(Qt::UserRole).toInt();
    if (index < 0 || index >= std::ssize(m_engine->rules()))
        return;
    // No rebuild is needed here, because the item already shows the new state.
    m_engine->setRuleEnabled(index, item->checkState() == Qt::Checked);
    emit rulesChanged();
}

void TriggerEditor::onAddRule()
{
    const TriggerRule fresh{
        .name = "New Rule", .eventType = TriggerEventType::SceneChanged, .actionType = TriggerActionType::SwitchScene};
    // The engine is not touched until the dialog is accepted, so Cancel leaves no trace of the
    // prepared rule.
    TriggerEditDialog dialog(fresh, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_engine->addRule(dialog.rule());
    refreshList();
    emit rulesChanged();
}

void TriggerEditor::onEditRule()
{
    // Taken as a number before the dialog opens: a rule that fires while exec() runs rebuilds the
    // list, and the current item is then gone.
    const int index = currentIndex();
    if (index < 0)
        return;
    // The dialog copies the rule into its widgets while it is constructed and keeps no reference
    // to it.
    TriggerEditDialog dialog(m_engine->rules()[index], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_engine->updateRule(index, dialog.rule());
    refreshList();
    emit rulesChanged();
}

void TriggerEditor::onDeleteRule()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    if (!prompt::confirm(this, "Delete Rule", QString("Delete rule '%1'?").arg(m_engine->rules()[index].name)))
        return;
    m_engine->removeRule(index);
    // The indexes stored in the items are out of date once a rule is gone. The rebuild comes
    // before rulesChanged(), so receivers find list and engine in agreement.
    refreshList();
    emit rulesChanged();
}

} // namespace sorvane
