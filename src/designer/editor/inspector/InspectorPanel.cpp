/*
 * Joins the tabs to the document's selection. A new selection or template fills the tabs from the
 * object, and a field's change comes back through the context's commit, which writes the fields
 * into the object and announces it. The updating flag separates the two directions: while it is
 * raised, signals from widgets being filled start no commit. An event filter also keeps the wheel
 * and the window's arrow shortcuts from disturbing value controls.
 */
#include "designer/editor/inspector/InspectorPanel.h"

#include "designer/editor/inspector/AnimationTab.h"
#include "designer/editor/inspector/DataTab.h"
#include "designer/editor/inspector/EffectsTab.h"
#include "designer/editor/inspector/FormatTab.h"
#include "designer/editor/inspector/HomeTab.h"
#include "designer/editor/inspector/StylesTab.h"
#include "designer/model/DesignerState.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

#include <climits>

namespace sorvane::designer {
namespace {

bool isGuarded(const QObject* object)
{
    return qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QComboBox*>(object) ||
           qobject_cast<const QSlider*>(object);
}

bool isStepKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
           key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

InspectorPanel::InspectorPanel(DesignerState* state, QWidget* parent) : QWidget(parent), m_tabs(new QTabWidget)
{
    setObjectName("inspectorPanel");
    setAttribute(Qt::WA_StyledBackground);
    // The tabs keep a reference to this context, so it is filled before they are built.
    m_context.state = state;
    m_context.panel = this;
    m_context.commit = [this] { commit(); };
    m_context.refresh = [this] { refresh(); };

    m_home = new HomeTab(m_context, [this](int delta) { moveSelectedLayer(delta); });
    m_format = new FormatTab(m_context);
    m_styles = new StylesTab(m_context);
    m_effects = new EffectsTab(m_context);
    m_animation = new AnimationTab(m_context);
    m_data = new DataTab(m_context);
    m_tabs->addTab(m_home, "Accueil");
    m_tabs->addTab(m_format, "Format");
    m_tabs->addTab(m_styles, "Styles");
    m_tabs->addTab(m_effects, "Effets");
    m_tabs->addTab(m_animation, "Anim.");
    m_tabs->addTab(m_data, "Données");

    m_emptyLabel = plainLabel("Aucun objet sélectionné.\nCliquez sur un objet dans le canvas ou les couches.");
    m_emptyLabel->setObjectName("emptySelection");
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    QLabel* title = plainLabel("Inspecteur");
    title->setObjectName("panelTitle");
    setLayout(column({title, grow(m_tabs), m_emptyLabel}, {.spacing = 6, .margins = 8}));
    setStyleSheet(theme::styleSheet("designer-inspector"));

    if (state) {
        connect(state, &DesignerState::selectionChanged, this, &InspectorPanel::onSelectionChanged);
        connect(state, &DesignerState::templateReplaced, this,
                [this] { onSelectionChanged(m_context.state->selectedObjectId()); });
        connect(state, &DesignerState::objectMutated, this, &InspectorPanel::onObjectMutated);
    }
    // The first fill, once the tabs and the empty label exist, since no signal reports a selection
    // made earlier.
    onSelectionChanged(state ? state->selectedObjectId() : kNoSelection);
    // Comes after setLayout, which makes the tabs descendants of the panel; findChildren would
    // miss them before. Controls created later are not guarded.
    installWheelGuard();
}

void InspectorPanel::installWheelGuard()
{
    for (QWidget* child : findChildren<QWidget*>()) {
        if (isGuarded(child)) {
            child->installEventFilter(this);
            // Focus by click or Tab, but not by the wheel, which spin boxes and combos accept by
            // default.
            child->setFocusPolicy(Qt::StrongFocus);
        }
    }
}

bool InspectorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && isGuarded(watched)) {
        // Returning true hides the event from the control, and leaving it ignored lets Qt offer it
        // to the parent, so the page scrolls while the value stays.
        event->ignore();
        return true;
    }
    // The window's arrow-key nudges must leave a focused control its own steps.
    if (event->type() == QEvent::ShortcutOverride && isGuarded(watched) &&
        isStepKey(static_cast<QKeyEvent*>(event)->key())) {
        // Accepting the override makes Qt deliver the key to the control as a normal press instead
        // of firing the shortcut.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InspectorPanel::onSelectionChanged(int objectId)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(objectId >= 0);
    m_emptyLabel->setVisible(objectId < 0);
    m_animation->endEditing();
    refresh();
}

void InspectorPanel::refresh()
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object) {
        reset();
        return;
    }
    {
        const UpdatingScope updating(m_context);
        m_home->refresh(*object);
        m_format->refresh(*object);
        m_styles->refresh(*object);
        m_effects->refresh(*object);
        m_data->refresh(*object);
    }
    // Runs once the scope has closed, with the flag back at its former value.
    m_animation->refreshTransitionList();
}

void InspectorPanel::reset()
{
    const UpdatingScope updating(m_context);
    m_home->reset();
    m_format->reset();
    m_styles->reset();
    m_effects->reset();
    m_animation->reset();
    m_data->reset();
}

void InspectorPanel::onObjectMutated(int objectId)
{
    // A drag, a nudge or an undo changed the box: the next commit must not write the old one back.
    const DesignerObject* object = m_context.selectedObject();
    if (m_context.updating || !object || object->id != objectId)
        return;
    const UpdatingScope updating(m_context);
    // Only the geometry is refilled, so a text still being typed in another field is kept.
    m_format->showTransform(*object);
}

void InspectorPanel::commit()
{
    // Stops the signals of widgets that are being filled, and edits without a selection.
    if (!m_context.canEdit())
        return;
    DesignerObject& object = *m_context.selectedObject();
    m_home->writeTo(object);
    m_format->writeTransform(object);
    m_styles->writeTo(object);
    m_format->writeSizing(object);
    // Runs after the fields are written, as it may replace the size just stored. The new size then
    // goes back into the fields, under the flag so that this starts no second commit.
    object.applyAutoSize();
    if (object.style.autoWidth || object.style.autoHeight) {
        const UpdatingScope updating(m_context);
        m_format->showSize(object.transform.w, object.transform.h);
    }
    m_context.objectChanged(object);
}

void InspectorPanel::moveSelectedLayer(int delta)
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    DesignerLayer* parent = nullptr;
    size_t index = 0;
    walkLayers(*m_context.document()->root, [&](DesignerLayer& layer, const LayerPlace& place) {
        // The root has no parent, so its own object is never matched and cannot be moved.
        if (place.parent && layer.object.get() == object) {
            parent = place.parent;
            index = place.index;
            return Walk::Stop;
        }
        return Walk::Continue;
    });
    if (!parent)
        return;
    const auto last = long(parent->children.size()) - 1;
    // Signed, so that a step of -1 from index 0 gives -1 and clamps to 0 instead of wrapping. With
    // four siblings, +1 from index 2 gives 3, and from 3 it stays at 3.
    const long target = delta == INT_MIN ? 0 : delta == INT_MAX ? last : std::clamp(long(index) + delta, 0L, last);
    // A layer already at the end leaves the document unmodified and sends no signals.
    if (target == long(index))
        return;
    parent->moveChild(index, size_t(target));
    m_context.state->setModified(true);
    emit m_context.state->objectMutated(object->id);
    // The canvas and the layers panel draw in the tree's order.
    emit m_context.state->layerTreeChanged();
}

void InspectorPanel::finishPendingEdit()
{
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // isModified is true only after typing, as setText clears it, so a field filled by refresh is
    // not committed.
    if (edit && isAncestorOf(edit) && edit->isModified()) {
        // Cleared first, so a second call does not commit the same text again.
        edit->setModified(false);
        emit edit->editingFinished();
    }
}

} // namespace sorvane::designer
