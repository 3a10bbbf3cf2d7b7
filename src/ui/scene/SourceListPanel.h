// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "sources/SourceId.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sorvane {

class SourceRegistry;

/// A side panel that lists every input with a dot for its state, can colour the entries by tally, and removes an
/// input through its menu. GUI thread only.
class SourceListPanel : public QWidget {
    Q_OBJECT

public:
    explicit SourceListPanel(QWidget* parent = nullptr);

    /// Not owned; may be null.
    void setRegistry(SourceRegistry* registry) { m_registry = registry; }

    void refresh();
    void setTally(std::vector<SourceId> programIds, std::vector<SourceId> previewIds);
    void updateTallyColours();

    QListWidget* list() const { return m_list; }

    /// What the menu of the entry at @p position does when the operator picks @p action.
    void runContextAction(QListWidgetItem* item, const QString& action);

signals:
    void sourceSelected(sorvane::SourceId id);
    void addSourceRequested();
    void sourceRemoved(sorvane::SourceId id);

private slots:
    void onContextMenu(QPoint pos);
    void onItemClicked(QListWidgetItem* item);

private:
    void buildUi();

    SourceRegistry* m_registry = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_addButton = nullptr;
    std::vector<SourceId> m_programIds;
    std::vector<SourceId> m_previewIds;
};

} // namespace sorvane
