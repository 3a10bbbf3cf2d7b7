/*
 * Shows the current template as a three-level tree: storyboards, the objects they animate and the
 * transitions of each object. rebuild() throws all rows away and makes them again when the state
 * reports a new template, a layer change or an edited object, so nothing is patched in place. The
 * indices and ids needed later are stored on column 0 of the rows under custom roles.
 * onItemDoubleClicked() reads them back and turns them into signals, without touching the
 * document.
 */
#include "designer/editor/AnimationListView.h"

#include "designer/model/AnimationNames.h"
#include "designer/model/DesignerState.h"
#include "widgets/Theme.h"

#include <QHeaderView>

namespace sorvane::designer {
namespace {

const QColor kStoryboardColor{0x5c, 0xb8, 0xff};
const QColor kTransitionColor{0xc8, 0xc8, 0xd2};

QString transitionCount(qsizetype count)
{
    return QString("%1 transition(s)").arg(count);
}

} // namespace

AnimationListView::AnimationListView(DesignerState* state, QWidget* parent) : QTreeWidget(parent), m_state(state)
{
    setHeaderLabels({"Storyboard / Objet / Transition", "Détails"});
    setColumnCount(2);
    setAlternatingRowColors(true);
    setRootIsDecorated(true);
    setAnimated(false);
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(theme::styleSheet("designer-animation-list"));
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    if (m_state) {
        connect(m_state, &DesignerState::templateReplaced, this, &AnimationListView::rebuild);
        connect(m_state, &DesignerState::layerTreeChanged, this, &AnimationListView::rebuild);
        // objectMutated carries the object's id, which the lambda drops because the whole tree is
        // built anew.
        connect(m_state, &DesignerState::objectMutated, this, [this] { rebuild(); });
    }
    connect(this, &QTreeWidget::itemDoubleClicked, this, &AnimationListView::onItemDoubleClicked);
    rebuild();
}

// Every row is deleted here, so item pointers kept from before a call dangle afterwards and the
// selection is lost. Without a state the tree stays empty.
void AnimationListView::rebuild()
{
    clear();
    if (!m_state)
        return;
    const DesignerTemplate& document = *m_state->currentTemplate();
    for (size_t i = 0; i < document.storyboards.size(); ++i) {
        const Storyboard& storyboard = document.storyboards[i];
        auto* storyboardRow = new QTreeWidgetItem(
            this, {storyboardName(storyboard.kind), transitionCount(qsizetype(storyboard.transitions.size()))});
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        storyboardRow->setFont(0, bold);
        storyboardRow->setForeground(0, kStoryboardColor);
        storyboardRow->setData(0, RowKindRole, int(RowKind::Storyboard));
        storyboardRow->setData(0, StoryboardKindRole, int(storyboard.kind));
        storyboardRow->setData(0, StoryboardIndexRole, int(i));

        // Grouped by object, in the order in which each object first appears.
        std::vector<std::pair<int, std::vector<int>>> groups;
        // The linear search keeps the first-seen order, which a sorted map would lose. Transitions
        // aimed at objects 7, 3 and 7 give group 7 with indices 0 and 2, then group 3 with index
        // 1.
        for (size_t t = 0; t < storyboard.transitions.size(); ++t) {
            const int target = storyboard.transitions[t].targetObjectId;
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == target; });
            if (group == groups.end())
                group = groups.insert(groups.end(), {target, {}});
            group->second.push_back(int(t));
        }
        for (const auto& [objectId, indices] : groups) {
            // The result is null when the target is not in the template. The group still gets a
            // row, labelled with the bare id, so that its transitions stay in view.
            const DesignerObject* object = document.findObject(objectId);
            const QString label = object ? QString("%1 (#%2)").arg(object->name).arg(objectId)
                                         : QString("<objet supprimé #%1>").arg(objectId);
            auto* objectRow = new QTreeWidgetItem(storyboardRow, {label, transitionCount(qsizetype(indices.size()))});
            objectRow->setForeground(0, QColor(Qt::white));
            objectRow->setData(0, RowKindRole, int(RowKind::Object));
            objectRow->setData(0, StoryboardIndexRole, int(i));
            objectRow->setData(0, ObjectIdRole, objectId);
            for (int t : indices) {
                auto* transitionRow = new QTreeWidgetItem(
                    objectRow, {QString("#%1").arg(t), transitionSummary(storyboard.transitions[size_t(t)])});
                transitionRow->setForeground(0, kTransitionColor);
                transitionRow->setForeground(1, kTransitionColor);
                transitionRow->setData(0, RowKindRole, int(RowKind::Transition));
                transitionRow->setData(0, StoryboardIndexRole, int(i));
                // This is the position in the storyboard's own list, not in the group, so it
                // addresses the transition in the model until that list changes.
                transitionRow->setData(0, TransitionIndexRole, t);
                transitionRow->setData(0, ObjectIdRole, objectId);
            }
        }
        storyboardRow->setExpanded(storyboardRow->childCount() > 0);
    }
}

void AnimationListView::onItemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const auto kind = RowKind(item->data(0, RowKindRole).toInt());
    if (kind == RowKind::Storyboard)
        return;
    // A transition row emits both signals, its own first and then that of its target object; an
    // object row emits only the second. Ids of 0 or below are not reported.
    if (kind == RowKind::Transition)
        emit transitionActivated(item->data(0, StoryboardIndexRole).toInt(),
                                 item->data(0, TransitionIndexRole).toInt());
    if (const int objectId = item->data(0, ObjectIdRole).toInt(); objectId > 0)
        emit objectActivated(objectId);
}

} // namespace sorvane::designer
