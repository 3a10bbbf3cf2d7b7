/*
 * Edits the transitions of the selected object in the storyboard chosen in the combo box.
 * Double-clicking a row loads its transition into the controls and sets m_editIndex; the add
 * button then writes the controls back through upsertStoryboardTransition(), as an update or an
 * addition. List rows and m_editIndex share one kind of index, the position among all transitions
 * of the storyboard, where those of other objects count too. Switching the storyboard or removing
 * a transition ends an edit, because the index would then mean something else. Changes to the
 * document mark the state as modified and rebuild the overview list.
 */
#include "designer/editor/inspector/AnimationTab.h"

#include "core/Logger.h"
#include "designer/editor/AnimationListView.h"
#include "designer/editor/DirectionPad8.h"
#include "designer/editor/inspector/InspectorContext.h"
#include "designer/model/AnimationNames.h"
#include "designer/model/DesignerState.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>

namespace sorvane::designer {
namespace {

using enum AnimationKind;

/// The kind buttons, two rows of six.
constexpr AnimationKind kKindGrid[2][6] = {
    {None, Bounce, ImageSequence, Reveal, ZoomFade, Expand},
    {Fade, Fly, Hidden, Rotate, Scroll, Zoom},
};

QString kindButtonText(AnimationKind kind)
{
    return kind == ImageSequence ? QStringLiteral("ImgSeq") : animationKindName(kind);
}

// Builds a row such as X Y  500ms  @0ms for the kind name X, the direction name Y, a duration of
// 500 and a delay of 0. An empty direction name also drops the space before it.
QString listLabel(const Transition& transition)
{
    const QString direction = directionName(transition.direction);
    return QString("%1%2  %3ms  @%4ms")
        .arg(animationKindName(transition.kind), direction.isEmpty() ? QString() : ' ' + direction)
        .arg(transition.duration)
        .arg(transition.delay);
}

} // namespace

AnimationTab::AnimationTab(InspectorContext& context, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_storyboards(new QComboBox),
      m_count(plainLabel("0/3")),
      m_kinds(new QButtonGroup(this)),
      m_delay(spinBox({.max = 10000, .suffix = " ms"})),
      m_duration(spinBox({.min = 1, .max = 30000, .value = 500, .suffix = " ms"})),
      m_easing(new QComboBox),
      m_reverse(new QCheckBox("Reverse")),
      m_pad(new DirectionPad8),
      m_add(button("+ Ajouter")),
      m_transitions(new QListWidget),
      m_overview(new AnimationListView(context.state))
{
    for (StoryboardKind kind : allStoryboardKinds())
        m_storyboards->addItem(storyboardName(kind), int(kind));
    m_storyboards->setFixedHeight(24);
    m_count->setObjectName("transitionCount");
    m_count->setFixedWidth(30);
    m_count->setAlignment(Qt::AlignCenter);
    QPushButton* remove = button("−", this, &AnimationTab::removeSelectedTransition);
    remove->setToolTip("Supprimer la transition sélectionnée");
    remove->setObjectName("compact");
    remove->setFixedSize(24, 24);
    QPushButton* copy = button("↳", this, &AnimationTab::showCopyMenu);
    copy->setToolTip("Copier vers un autre storyboard");
    copy->setObjectName("compact");
    copy->setFixedSize(24, 24);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(4, 14, 4, 4);
    grid->setSpacing(2);
    m_kinds->setExclusive(true);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 6; ++c) {
            QPushButton* kindButton = button(kindButtonText(kKindGrid[r][c]));
            kindButton->setObjectName("kindButton");
            kindButton->setCheckable(true);
            kindButton->setFixedHeight(22);
            kindButton->setProperty("transitionKind", int(kKindGrid[r][c]));
            // The button id is the kind's enum value, so checkedId() can be cast straight back to
            // a kind and button() finds the button for a kind.
            m_kinds->addButton(kindButton, int(kKindGrid[r][c]));
            grid->addWidget(kindButton, r, c);
        }
    }
    m_kinds->button(int(Fade))->setChecked(true);

    for (EasingType easing : allEasings())
        m_easing->addItem(easingName(easing), int(easing));
    for (QWidget* field : std::initializer_list<QWidget*>{m_delay, m_duration, m_easing})
        field->setFixedHeight(22);
    m_pad->setFixedSize(80, 80);
    m_add->setObjectName("addTransition");
    m_add->setProperty("editIndex", -1);
    m_transitions->setObjectName("transitionList");
    m_transitions->setMaximumHeight(90);
    m_overview->setMinimumHeight(140);

    auto* content = panel(
        column({row({grow(m_storyboards), m_count, remove, copy}, {.spacing = 4}),
                inspector::makeGroupBox("Transitions", grid),
                row({grow(form({{"Delay", m_delay}, {"Duration", m_duration}, {"Style", m_easing}, {"", m_reverse}},
                               {.spacing = 2, .margins = 0})),
                     m_pad},
                    {.spacing = 4}),
                row({m_add, stretch()}), m_transitions,
                inspector::makeGroupBox("Vue d'ensemble",
                                        column({m_overview}, {.spacing = 2, .margins = Margins(4, 14, 4, 4)})),
                stretch()},
               {.spacing = 4, .margins = 6}));
    setLayout(column({scrollPage(content)}, {.margins = 0}));
    setStyleSheet(theme::styleSheet("designer-animation-tab"));

    // An edit index belongs to one storyboard. Kept across a switch, it would make the next click
    // overwrite the transition with the same number in the other storyboard.
    connect(m_storyboards, &QComboBox::currentIndexChanged, this, [this] {
        endEditing();
        refreshTransitionList();
    });
    connect(m_transitions, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { loadTransitionForEdit(item->data(Qt::UserRole).toInt()); });
    connect(m_overview, &AnimationListView::transitionActivated, this,
            [this](int, int transitionIndex) { loadTransitionForEdit(transitionIndex); });
    connect(m_overview, &AnimationListView::objectActivated, this, [this](int objectId) {
        if (m_context.state)
            m_context.state->setSelectedObject(objectId);
    });
    connect(m_add, &QPushButton::clicked, this, &AnimationTab::addTransitionFromControls);
}

StoryboardKind AnimationTab::chosenStoryboard() const
{
    return StoryboardKind(m_storyboards->currentData().toInt());
}

// Gives the document's own storyboard, not a copy, so changes through it change the document. Null
// means no document or no storyboard of this kind, and callers have to check for it.
Storyboard* AnimationTab::findChosen() const
{
    DesignerTemplate* document = m_context.document();
    if (!document)
        return nullptr;
    for (Storyboard& storyboard : document->storyboards) {
        if (storyboard.kind == chosenStoryboard())
            return &storyboard;
    }
    return nullptr;
}

void AnimationTab::reset()
{
    m_transitions->clear();
    m_count->setText("0/3");
    m_delay->setValue(0);
    m_duration->setValue(500);
    m_easing->setCurrentIndex(0);
    m_reverse->setChecked(false);
    // An exclusive group does not let its checked button be unchecked by itself, so exclusivity is
    // lifted for the loop. Afterwards no kind is chosen and checkedId() is -1.
    m_kinds->setExclusive(false);
    for (QAbstractButton* kindButton : m_kinds->buttons())
        kindButton->setChecked(false);
    m_kinds->setExclusive(true);
}

// Returns to add mode. The controls keep their values, and the button's editIndex property has to
// follow m_editIndex.
void AnimationTab::endEditing()
{
    m_editIndex = -1;
    m_add->setText("+ Ajouter");
    m_add->setProperty("editIndex", -1);
}

// Lists the selected object's transitions in the chosen storyboard, or nothing without an object.
// The rows are deleted and made anew, so item pointers do not survive a call.
void AnimationTab::refreshTransitionList()
{
    m_transitions->clear();
    const DesignerObject* object = m_context.selectedObject();
    int count = 0;
    if (object) {
        for (const Storyboard& storyboard : m_context.document()->storyboards) {
            if (storyboard.kind != chosenStoryboard())
                continue;
            for (size_t i = 0; i < storyboard.transitions.size(); ++i) {
                if (storyboard.transitions[i].targetObjectId != object->id)
                    continue;
                auto* item = new QListWidgetItem(listLabel(storyboard.transitions[i]), m_transitions);
                // The row stores the position among all transitions of the storyboard. With
                // targets 7, 3, 7 and object 7 selected, the two rows hold 0 and 2.
                item->setData(Qt::UserRole, int(i));
                ++count;
            }
        }
    }
    m_count->setText(QString("%1/3").arg(count));
    theme::setStyleState(m_count, "full", count > 2);
}

// Copies the transition at this storyboard position into the controls and starts an edit. An index
// outside the list, or no selected object, changes nothing. The button shows the index plus one,
// so index 2 reads #3.
void AnimationTab::loadTransitionForEdit(int index)
{
    const Storyboard* storyboard = m_context.selectedObject() ? findChosen() : nullptr;
    if (!storyboard || index < 0 || index >= int(storyboard->transitions.size()))
        return;
    const Transition& transition = storyboard->transitions[size_t(index)];
    if (QAbstractButton* kindButton = m_kinds->button(int(transition.kind)))
        kindButton->setChecked(true);
    m_delay->setValue(transition.delay);
    m_duration->setValue(transition.duration);
    inspector::selectData(m_easing, int(transition.easing));
    m_reverse->setChecked(transition.reverse);
    m_pad->setDirection(transition.direction);
    m_add->setText(QString("✓ Mettre à jour #%1").arg(index + 1));
    m_editIndex = index;
    m_add->setProperty("editIndex", index);
}

void AnimationTab::addTransitionFromControls()
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    // An update keeps what this tab does not show, such as the distance or the scales.
    const Storyboard* storyboard = findChosen();
    // An index past the end does not count as editing: with 3 transitions and an index of 5, the
    // work starts from a default Transition and upsertStoryboardTransition() appends it.
    const bool editing = storyboard && m_editIndex >= 0 && m_editIndex < int(storyboard->transitions.size());
    Transition transition = editing ? storyboard->transitions[size_t(m_editIndex)] : Transition{};
    transition.targetObjectId = object->id;
    // With no button checked the id is -1: an update then keeps its stored kind and a new
    // transition becomes a Fade.
    const int checked = m_kinds->checkedId();
    if (checked >= 0)
        transition.kind = AnimationKind(checked);
    else if (!editing)
        transition.kind = Fade;
    transition.delay = m_delay->value();
    transition.duration = m_duration->value();
    transition.easing = EasingType(m_easing->currentData().toInt());
    transition.reverse = m_reverse->isChecked();
    transition.direction = m_pad->direction();
    const int index = m_editIndex;
    upsertStoryboardTransition(transition, index);
    if (index >= 0)
        endEditing();
}

// Replaces the transition at a valid index and appends for any other. Either way the selected
// object becomes its target.
void AnimationTab::upsertStoryboardTransition(Transition transition, int index)
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    const StoryboardKind kind = chosenStoryboard();
    transition.targetObjectId = object->id;
    Storyboard& storyboard = *m_context.document()->storyboard(kind);
    if (index >= 0 && index < int(storyboard.transitions.size())) {
        storyboard.transitions[size_t(index)] = transition;
        Logger::get()->info("InspectorPanel: updated transition {} in storyboard kind={}", index, int(kind));
    } else {
        // The limit counts this object's transitions in this storyboard, not those of others, and
        // applies only to additions, as an update adds none. At the limit the method returns
        // before the state is marked as modified.
        const auto own = std::count_if(storyboard.transitions.begin(), storyboard.transitions.end(),
                                       [&](const Transition& t) { return t.targetObjectId == object->id; });
        if (own >= kTransitionLimit) {
            Logger::get()->warn("InspectorPanel: transition limit reached (3/3) for object {}", object->id);
            return;
        }
        storyboard.transitions.push_back(transition);
        Logger::get()->info("InspectorPanel: added transition to storyboard kind={}", int(kind));
    }
    m_context.state->setModified(true);
    refreshTransitionList();
    m_overview->rebuild();
}

void AnimationTab::removeSelectedTransition()
{
    const QListWidgetItem* item = m_transitions->currentItem();
    if (!m_context.state || !item)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    if (Storyboard* storyboard = findChosen();
        storyboard && index >= 0 && index < int(storyboard->transitions.size())) {
        storyboard->transitions.erase(storyboard->transitions.begin() + index);
        m_context.state->setModified(true);
        Logger::get()->info("InspectorPanel: removed transition {} from storyboard kind={}", index,
                            int(chosenStoryboard()));
        // Erasing moves the later transitions down by one: with index 2 being edited and index 0
        // removed, the edited transition is now at 1, so the old index must not be used again.
        endEditing();
        m_overview->rebuild();
    }
    // Runs even if nothing was erased, so that rows with outdated indexes are replaced.
    refreshTransitionList();
}

// Offers the storyboards other than the chosen one and copies the object's transitions to the one
// picked. exec() blocks until the menu closes and returns null when it is dismissed, and then
// nothing is copied.
void AnimationTab::showCopyMenu()
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    QMenu menu(this);
    menu.setStyleSheet(theme::styleSheet("designer-copy-menu"));
    for (StoryboardKind kind : allStoryboardKinds()) {
        if (kind != chosenStoryboard())
            menu.addAction(storyboardName(kind))->setData(int(kind));
    }
    const int objectId = object->id;
    if (const QAction* chosen = menu.exec(QCursor::pos())) {
        // The menu ran the event loop: look the object up again.
        if (const DesignerObject* still = m_context.document()->findObject(objectId))
            copyTransitions(*still, chosenStoryboard(), StoryboardKind(chosen->data().toInt()));
    }
}

// Appends the object's transitions from the source storyboard to the target one, after those
// already there. The copies keep their target object and their other values.
void AnimationTab::copyTransitions(const DesignerObject& object, StoryboardKind source, StoryboardKind target)
{
    DesignerTemplate* document = m_context.document();
    const Storyboard* from = document ? document->findStoryboard(source) : nullptr;
    if (!from)
        return;
    // Collected before the target is fetched, so nothing reads through the source pointer once the
    // target's list grows.
    std::vector<Transition> copies;
    for (const Transition& transition : from->transitions) {
        if (transition.targetObjectId == object.id)
            copies.push_back(transition);
    }
    if (copies.empty())
        return;
    std::vector<Transition>& into = document->storyboard(target)->transitions;
    into.insert(into.end(), copies.begin(), copies.end());
    m_context.state->setModified(true);
    Logger::get()->info("InspectorPanel: copied {} transitions from {} to {}", copies.size(), int(source), int(target));
    // The transition list needs no refresh: showCopyMenu() copies from the storyboard shown there,
    // which has not changed.
    m_overview->rebuild();
}

} // namespace sorvane::designer
