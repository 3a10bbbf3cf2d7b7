#pragma once

#include "designer/model/Storyboard.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace sorvane::designer {

class AnimationListView;
class DesignerObject;
class DirectionPad8;
struct InspectorContext;

/// The inspector's fifth tab: the selected object's transitions in one storyboard, at most three added per
/// storyboard, with the overview of every storyboard. GUI thread only.
class AnimationTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTransitionLimit = 3;

    explicit AnimationTab(InspectorContext& context, QWidget* parent = nullptr);

    void reset();
    void refreshTransitionList();
    void loadTransitionForEdit(int index);
    void addTransitionFromControls();
    void upsertStoryboardTransition(Transition transition, int index);
    void removeSelectedTransition();
    void showCopyMenu();
    void copyTransitions(const DesignerObject& object, StoryboardKind source, StoryboardKind target);

    /// Back to adding, as after a change of object or storyboard.
    void endEditing();

    int editIndex() const { return m_editIndex; }
    StoryboardKind chosenStoryboard() const;

    QListWidget* transitionList() const { return m_transitions; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* addButton() const { return m_add; }
    QButtonGroup* kindButtons() const { return m_kinds; }
    DirectionPad8* directionPad() const { return m_pad; }
    AnimationListView* overview() const { return m_overview; }

private:
    Storyboard* findChosen() const;

    InspectorContext& m_context;
    QComboBox* m_storyboards;
    QLabel* m_count;
    QButtonGroup* m_kinds;
    QSpinBox* m_delay;
    QSpinBox* m_duration;
    QComboBox* m_easing;
    QCheckBox* m_reverse;
    DirectionPad8* m_pad;
    QPushButton* m_add;
    QListWidget* m_transitions;
    AnimationListView* m_overview;
    int m_editIndex = -1;
};

} // namespace sorvane::designer
