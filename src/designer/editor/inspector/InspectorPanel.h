#pragma once

#include "designer/editor/inspector/InspectorContext.h"

#include <QWidget>

class QLabel;
class QTabWidget;

namespace sorvane::designer {

class AnimationTab;
class DataTab;
class DesignerState;
class EffectsTab;
class FormatTab;
class HomeTab;
class StylesTab;

/// Shows and edits the document's selected object, one tab per subject. Its edits go straight into the object;
/// only align and dock are undoable. GUI thread only.
class InspectorPanel : public QWidget {
    Q_OBJECT

public:
    explicit InspectorPanel(DesignerState* state, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    HomeTab& homeTab() const { return *m_home; }
    FormatTab& formatTab() const { return *m_format; }
    StylesTab& stylesTab() const { return *m_styles; }
    EffectsTab& effectsTab() const { return *m_effects; }
    AnimationTab& animationTab() const { return *m_animation; }
    DataTab& dataTab() const { return *m_data; }
    QLabel* emptyLabel() const { return m_emptyLabel; }

    /// Moves the selected object's layer among its siblings; the extremes of int send it to the back or front.
    void moveSelectedLayer(int delta);

    /// Writes what a field still being typed holds, as if it had lost the focus.
    void finishPendingEdit();

public slots:
    void refresh();
    void onSelectionChanged(int objectId);
    void commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reset();
    void onObjectMutated(int objectId);
    void installWheelGuard();

    InspectorContext m_context;
    QTabWidget* m_tabs;
    HomeTab* m_home;
    FormatTab* m_format;
    StylesTab* m_styles;
    EffectsTab* m_effects;
    AnimationTab* m_animation;
    DataTab* m_data;
    QLabel* m_emptyLabel;
};

} // namespace sorvane::designer
