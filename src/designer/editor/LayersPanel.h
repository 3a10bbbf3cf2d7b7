#pragma once

#include <QWidget>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sorvane::designer {

class DesignerState;
struct DesignerLayer;

/// The layer tree of the edited template, topmost first, with buttons to reorder, group, ungroup and delete.
/// Refilled from the document on every change of the tree. GUI thread only.
class LayersPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLayerIdRole = Qt::UserRole + 1;
    static constexpr int kObjectIdRole = Qt::UserRole + 2;

    explicit LayersPanel(DesignerState* state, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }

    /// The selected rows' layers in the order in which they are drawn, bottom first.
    std::vector<int> selectedLayerIds() const;
    bool canUngroupSelection() const;

    /// The label of a layer's row; @p number counts the rows from the top of the tree.
    static QString rowLabel(const DesignerLayer& layer, int number);

public slots:
    void refresh();
    void onStateSelectionChanged(int objectId);
    void onItemClicked(QTreeWidgetItem* item, int column);
    void onTreeSelectionChanged();
    void onMoveUp();
    void onMoveDown();
    void onDeleteSelected();
    void onGroupSelected();
    void onUngroupSelected();

private:
    void addLayerItem(const DesignerLayer& layer, QTreeWidgetItem* parent, int& counter);
    void moveTopLevel(int step);
    QTreeWidgetItem* findRow(int role, int id) const;

    DesignerState* m_state;
    QTreeWidget* m_tree;
    QPushButton* m_forward;
    QPushButton* m_backward;
    QPushButton* m_group;
    QPushButton* m_ungroup;
    QPushButton* m_delete;
    bool m_guard = false;
};

} // namespace sorvane::designer
