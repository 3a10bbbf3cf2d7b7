/*
 * Shows the template's layers as numbered tree rows and turns clicks and buttons into calls on the
 * shared state. The document is the source of truth: a change to it arrives as a signal, refresh()
 * throws the rows away and builds new ones, and rows are found again by the ids stored in their
 * data. Row pointers therefore must not be kept across a call that can change the tree. Selection
 * runs both ways between tree and state, with m_guard stopping one direction from answering the
 * other.
 */
#include "designer/editor/LayersPanel.h"

#include "designer/model/DesignerState.h"
#include "designer/model/Objects.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace sorvane::designer {
namespace {

// A text of 22 characters is shown whole; one of 23 is cut to 20 plus three dots.
constexpr int kShownTextLength = 22;
constexpr int kCutTextLength = 20;
const QColor kHiddenColor{120, 120, 135};

// The icons are looked up by the number of the kind, so the list must keep the enum's order. A
// kind outside the list gets an empty string.
QString kindIcon(ObjectKind kind)
{
    static const QStringList kIcons{"🅳", "⬛", "⬤", "🔺", "🖼", "➡", "✨", "QR"};
    return int(kind) >= 0 && int(kind) < kIcons.size() ? kIcons[int(kind)] : QString();
}

// A no-break space stands in for the missing digit, so 7 takes up as many characters as 12 and the
// labels line up roughly.
QString numberPrefix(int number)
{
    return number < 10 ? QString(QChar(0x00a0)) + QString::number(number) + ' ' : QString("%1 ").arg(number);
}

} // namespace

LayersPanel::LayersPanel(DesignerState* state, QWidget* parent)
    : QWidget(parent), m_state(state), m_tree(new QTreeWidget)
{
    setObjectName("layersPanel");
    setAttribute(Qt::WA_StyledBackground);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIndentation(12);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setAnimated(true);

    const auto make = [this](const char* text, const char* tooltip, void (LayersPanel::*slot)()) {
        QPushButton* result = button(text, this, slot);
        result->setToolTip(tooltip);
        result->setFixedHeight(26);
        return result;
    };
    m_forward = make("▲", "Avancer", &LayersPanel::onMoveUp);
    m_backward = make("▼", "Reculer", &LayersPanel::onMoveDown);
    m_group = make("🗂", "Grouper la sélection", &LayersPanel::onGroupSelected);
    m_ungroup = make("🗃", "Dégrouper", &LayersPanel::onUngroupSelected);
    m_delete = make("🗑", "Supprimer", &LayersPanel::onDeleteSelected);
    m_group->setEnabled(false);
    m_ungroup->setEnabled(false);

    QLabel* title = plainLabel("Couches");
    title->setObjectName("panelTitle");
    setLayout(column({title, grow(m_tree),
                      row({m_forward, m_backward, gap(6), m_group, m_ungroup, stretch(), m_delete}, {.spacing = 4})},
                     {.spacing = 6, .margins = 8}));
    setStyleSheet(theme::styleSheet("designer-layers"));

    if (m_state) {
        connect(m_state, &DesignerState::layerTreeChanged, this, &LayersPanel::refresh);
        connect(m_state, &DesignerState::templateReplaced, this, &LayersPanel::refresh);
        connect(m_state, &DesignerState::selectionChanged, this, &LayersPanel::onStateSelectionChanged);
    }
    connect(m_tree, &QTreeWidget::itemClicked, this, &LayersPanel::onItemClicked);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &LayersPanel::onTreeSelectionChanged);
    refresh();
    onTreeSelectionChanged();
}

// A text object shows its text, and its name when the text is empty; other objects show their
// name. A layer without an object shows a folder and its number of direct children, or just its
// name when it has none.
QString LayersPanel::rowLabel(const DesignerLayer& layer, int number)
{
    const QString prefix = numberPrefix(number);
    if (const DesignerObject* object = layer.object.get()) {
        QString shown = object->name;
        if (const auto* text = dynamic_cast<const TextObject*>(object); text && !text->text.isEmpty())
            shown = text->text.size() > kShownTextLength ? text->text.left(kCutTextLength) + "..." : text->text;
        // All three values go into one arg() call, which replaces them in a single pass, so a "%1"
        // typed into a text object stays as it is.
        return QString("%1%2 %3").arg(prefix, kindIcon(object->kind), shown);
    }
    if (layer.children.empty())
        return prefix + layer.name;
    return QString("%1%2 %3 (%4)").arg(prefix, "📂", layer.name).arg(layer.children.size());
}

// With a state set, its template and root layer must exist, as neither is checked. The guard is
// held while rows vanish and appear, so that selection changes in between are not taken for the
// user's.
void LayersPanel::refresh()
{
    m_guard = true;
    m_tree->clear();
    if (m_state) {
        const DesignerLayer& root = *m_state->currentTemplate()->root;
        int counter = 1;
        // Children are stored bottom first, so walking them backwards puts the topmost layer in
        // the first row. The counter is shared with the nested calls and numbers rows as they are
        // read: for root children A and B, where B holds C and D, the rows are 1 B, 2 D, 3 C, 4 A.
        for (auto child = root.children.rbegin(); child != root.children.rend(); ++child)
            addLayerItem(**child, nullptr, counter);
        if (const int selected = m_state->selectedObjectId(); selected >= 0) {
            for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = m_tree->topLevelItem(i);
                if (row->data(0, kObjectIdRole).isValid() && row->data(0, kObjectIdRole).toInt() == selected) {
                    m_tree->setCurrentItem(row);
                    break;
                }
            }
        }
    }
    m_guard = false;
    // The group and ungroup buttons depend on the rows and on the document, and both may have
    // changed.
    onTreeSelectionChanged();
}

void LayersPanel::addLayerItem(const DesignerLayer& layer, QTreeWidgetItem* parent, int& counter)
{
    auto* row = new QTreeWidgetItem({rowLabel(layer, counter++)});
    row->setData(0, kLayerIdRole, layer.id);
    // Set for object layers alone. On other rows the role stays unset and toInt() gives 0, which
    // the slots take as "no object".
    if (layer.object)
        row->setData(0, kObjectIdRole, layer.object->id);
    if (!layer.visible)
        row->setForeground(0, kHiddenColor);
    // Either way the tree takes ownership, and the next clear() deletes the row.
    if (parent)
        parent->addChild(row);
    else
        m_tree->addTopLevelItem(row);
    for (auto child = layer.children.rbegin(); child != layer.children.rend(); ++child)
        addLayerItem(**child, row, counter);
}

// Searches nested rows too. The isValid() test keeps a row without the role from matching id 0;
// null means that no row has the id.
QTreeWidgetItem* LayersPanel::findRow(int role, int id) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, role).isValid() && (*it)->data(0, role).toInt() == id)
            return *it;
    }
    return nullptr;
}

// A negative id means that nothing is selected. An object without a row leaves the tree's
// selection as it was.
void LayersPanel::onStateSelectionChanged(int objectId)
{
    if (m_guard)
        return;
    m_guard = true;
    if (objectId < 0)
        m_tree->clearSelection();
    else if (QTreeWidgetItem* row = findRow(kObjectIdRole, objectId))
        m_tree->setCurrentItem(row);
    m_guard = false;
}

void LayersPanel::onItemClicked(QTreeWidgetItem* item, int)
{
    if (!item || m_guard || !m_state)
        return;
    // Clicking a row without an object gives 0, so the state keeps the object it had selected.
    const int objectId = item->data(0, kObjectIdRole).toInt();
    if (objectId <= 0)
        return;
    // The echo of this selection would make the clicked row the only one, and undo a Ctrl- or Shift-click.
    m_guard = true;
    m_state->setSelectedObject(objectId);
    m_guard = false;
}

void LayersPanel::onTreeSelectionChanged()
{
    m_group->setEnabled(m_tree->selectedItems().size() > 1);
    m_ungroup->setEnabled(canUngroupSelection());
}

// Looks the layer up in the document rather than counting child rows. Layer ids start at 1 here,
// so the 0 of a row without an id is turned away before the lookup.
bool LayersPanel::canUngroupSelection() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (!m_state || selected.size() != 1)
        return false;
    const int layerId = selected.constFirst()->data(0, kLayerIdRole).toInt();
    const DesignerLayer* layer = layerId >= 1 ? m_state->currentTemplate()->findLayer(layerId) : nullptr;
    return layer && !layer->children.empty();
}

// Without a state there is no document to sort by, and the ids come back in the order the tree
// reports them. Otherwise an id that is no longer in the document drops out.
std::vector<int> LayersPanel::selectedLayerIds() const
{
    std::vector<int> picked;
    for (const QTreeWidgetItem* row : m_tree->selectedItems()) {
        const int id = row->data(0, kLayerIdRole).toInt();
        if (id >= 1 && std::find(picked.begin(), picked.end(), id) == picked.end())
            picked.push_back(id);
    }
    if (!m_state)
        return picked;
    // Grouping keeps the order in which it is given, so give it the drawing order rather than the clicks'.
    std::vector<int> drawingOrder;
    // With root children A, B and D, picking D and then A still yields A, D.
    walkLayers(*m_state->currentTemplate()->root, [&](DesignerLayer& layer, const LayerPlace&) {
        if (std::find(picked.begin(), picked.end(), layer.id) != picked.end())
            drawingOrder.push_back(layer.id);
        return Walk::Continue;
    });
    return drawingOrder;
}

// Moves the current row's layer one place among the root's direct children; a nested layer is not
// found there and stays put. A positive step goes towards the end of the list, which is upwards in
// the tree, since rows are listed in reverse.
void LayersPanel::moveTopLevel(int step)
{
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!m_state || !current)
        return;
    DesignerLayer& root = *m_state->currentTemplate()->root;
    const int layerId = current->data(0, kLayerIdRole).toInt();
    const auto found = std::find_if(root.children.begin(), root.children.end(),
                                    [&](const auto& child) { return child->id == layerId; });
    if (found == root.children.end())
        return;
    const auto index = size_t(found - root.children.begin());
    // Stops at both ends. Adding 1 to the index, instead of taking 1 from the unsigned size,
    // cannot wrap around.
    if ((step > 0 && index + 1 >= root.children.size()) || (step < 0 && index == 0))
        return;
    root.moveChild(index, step > 0 ? index + 1 : index - 1);
    // The tree was changed directly, so the flag and the signal have to be raised here. The signal
    // runs refresh(), which deletes the row behind "current"; do not touch it afterwards.
    m_state->setModified(true);
    emit m_state->layerTreeChanged();
}

void LayersPanel::onMoveUp()
{
    moveTopLevel(+1);
}

void LayersPanel::onMoveDown()
{
    moveTopLevel(-1);
}

void LayersPanel::onDeleteSelected()
{
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!m_state || !current)
        return;
    // A row without an object gives 0 and is left alone.
    if (const int objectId = current->data(0, kObjectIdRole).toInt(); objectId > 0)
        m_state->removeObject(objectId);
}

void LayersPanel::onGroupSelected()
{
    if (!m_state)
        return;
    const std::vector<int> ids = selectedLayerIds();
    if (ids.size() < 2)
        return;
    // An id below 1 means that no group was made, and the selection stays as it is.
    const int groupId = m_state->groupLayers(ids, "Groupe");
    if (groupId < 1)
        return;
    // Looked up by id because grouping can rebuild the rows. Selecting the new group alone lets it
    // be ungrouped again at once.
    if (QTreeWidgetItem* row = findRow(kLayerIdRole, groupId)) {
        m_tree->clearSelection();
        row->setSelected(true);
        m_tree->setCurrentItem(row);
    }
}

void LayersPanel::onUngroupSelected()
{
    // Checked again although the button is disabled for other selections, because the slot is
    // public and can be called without it.
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (!m_state || selected.size() != 1)
        return;
    if (const int layerId = selected.constFirst()->data(0, kLayerIdRole).toInt(); layerId > 0)
        m_state->ungroupLayer(layerId);
}

} // namespace sorvane::designer
