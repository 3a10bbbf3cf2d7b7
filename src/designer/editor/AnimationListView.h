#pragma once

#include <QTreeWidget>

namespace sorvane::designer {

class DesignerState;

/// Every storyboard of the edited template, with the objects it animates and their transitions. It follows the
/// document by itself and reports double-clicks. GUI thread only.
class AnimationListView : public QTreeWidget {
    Q_OBJECT

public:
    enum Role {
        StoryboardKindRole = Qt::UserRole + 1,
        StoryboardIndexRole,
        TransitionIndexRole,
        ObjectIdRole,
        RowKindRole,
    };
    enum class RowKind { Storyboard, Object, Transition };

    explicit AnimationListView(DesignerState* state, QWidget* parent = nullptr);

public slots:
    void rebuild();

signals:
    void transitionActivated(int storyboardIndex, int transitionIndex);
    void objectActivated(int objectId);

private:
    void onItemDoubleClicked(QTreeWidgetItem* item);

    DesignerState* m_state;
};

} // namespace sorvane::designer
