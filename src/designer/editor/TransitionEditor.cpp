// Only the tests reach this file: nothing in the program uses it yet.
#include "designer/editor/TransitionEditor.h"

#include "designer/editor/DirectionPad8.h"
#include "designer/model/AnimationNames.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QCheckBox>

namespace sorvane::designer {
namespace {

using enum AnimationKind;
// The kinds in the order of the combo box. resetForm() picks row 1, so Fade has to stay second.
constexpr std::array kOfferedKinds{None,
                                   Fade,
                                   Fly,
                                   Scroll,
                                   Bounce,
                                   Rotate,
                                   Zoom,
                                   ZoomFade,
                                   Expand,
                                   Reveal,
                                   Hidden,
                                   ImageSequence,
                                   ImageSequenceLoop,
                                   FillOffset,
                                   StrokeOffset};

const QString kAddHint = "Choisissez un type et une direction, puis ajoutez la transition.";

// Chooses the row whose data equals the value. For a value that no row holds, findData() gives -1
// and the combo keeps its current row.
void selectData(QComboBox* combo, int value)
{
    if (const int index = combo->findData(value); index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

TransitionEditor::TransitionEditor(QWidget* parent) : QWidget(parent)
{
    buildUi();
    resetForm();
    onKindChanged();
}

void TransitionEditor::buildUi()
{
    m_kindCombo = new QComboBox;
    for (AnimationKind kind : kOfferedKinds)
        m_kindCombo->addItem(animationKindName(kind), int(kind));
    m_directionPad = new DirectionPad8;
    m_directionPad->setFixedSize(96, 96);
    m_delaySpin = spinBox({.max = 60000, .step = 50, .suffix = " ms"});
    m_durationSpin = spinBox({.min = 1, .max = 60000, .step = 100, .suffix = " ms"});
    m_distanceSpin = doubleSpinBox({.max = 5000, .step = 10, .suffix = " px"}, 0);
    m_scaleFromSpin = doubleSpinBox({.max = 10, .step = 0.1}, 2);
    m_scaleToSpin = doubleSpinBox({.max = 10, .step = 0.1}, 2);
    m_rotationSpin = doubleSpinBox({.min = -3600, .max = 3600, .step = 15, .suffix = " °"}, 0);
    m_easingCombo = new QComboBox;
    for (EasingType easing : allEasings())
        m_easingCombo->addItem(easingLabel(easing), int(easing));
    m_reverseCheck = new QCheckBox("Reverse");
    m_addButton = button("+ Ajouter transition");
    m_addButton->setObjectName("addTransition");
    m_hintLabel = hintLabel(kAddHint);
    m_hintLabel->setObjectName("transitionHint");

    auto* timing = form({{"Delay", m_delaySpin},
                         {"Duration", m_durationSpin},
                         {"Distance", m_distanceSpin},
                         {"Scale From", m_scaleFromSpin},
                         {"Scale To", m_scaleToSpin},
                         {"Rotation", m_rotationSpin},
                         {"Easing", m_easingCombo},
                         {"", m_reverseCheck}},
                        {.spacing = 4, .margins = 0});
    timing->setLabelAlignment(Qt::AlignRight);
    setLayout(column(
        {form({{"Type", m_kindCombo}}, {.spacing = 4, .margins = 0}),
         row({aligned(plainLabel("Direction"), Qt::AlignTop), m_directionPad, stretch()}, {.spacing = 6, .margins = 0}),
         timing, m_addButton, m_hintLabel},
        {.spacing = 6, .margins = 0}));
    setStyleSheet(theme::styleSheet("designer-transition-editor"));

    // Connected only after the combo is filled: the first item added becomes current and fires the
    // signal, and onKindChanged() would then use m_directionPad and m_delaySpin before they exist.
    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, &TransitionEditor::onKindChanged);
    connect(m_addButton, &QPushButton::clicked, this, &TransitionEditor::onAddOrUpdateClicked);
}

// Matches the other controls to the kind. A kind without direction clears the pad as well as
// disabling it, so composeTransition() yields no direction for it. A continuous kind only disables
// the delay; its value stays and is still composed.
void TransitionEditor::onKindChanged()
{
    const auto kind = AnimationKind(m_kindCombo->currentData().toInt());
    const bool directional = animationKindUsesDirection(kind);
    m_directionPad->setEnabled(directional);
    if (!directional)
        m_directionPad->setDirection(Direction8::None);
    m_delaySpin->setEnabled(!animationKindIsContinuous(kind));
}

void TransitionEditor::resetForm()
{
    m_kindCombo->setCurrentIndex(1);
    m_directionPad->setDirection(Direction8::None);
    m_delaySpin->setValue(0);
    m_durationSpin->setValue(500);
    m_distanceSpin->setValue(200);
    m_scaleFromSpin->setValue(0.2);
    m_scaleToSpin->setValue(1.0);
    m_rotationSpin->setValue(90);
    // Chosen by row and not by data, so the value of EaseOut has to equal its place in
    // allEasings().
    m_easingCombo->setCurrentIndex(int(EasingType::EaseOut));
    m_reverseCheck->setChecked(false);
    setEditMode(-1);
    // Needed besides the combo's signal: when row 1 was already current, setCurrentIndex() fires
    // nothing.
    onKindChanged();
}

// Fills the controls but does not switch to update mode; setEditMode() does that. The spin boxes
// clamp what lies outside their range, so a duration of 0 becomes 1.
void TransitionEditor::loadTransition(const Transition& transition)
{
    selectData(m_kindCombo, int(transition.kind));
    m_directionPad->setDirection(transition.direction);
    m_delaySpin->setValue(transition.delay);
    m_durationSpin->setValue(transition.duration);
    m_distanceSpin->setValue(transition.distance);
    m_scaleFromSpin->setValue(transition.scaleFrom);
    m_scaleToSpin->setValue(transition.scaleTo);
    m_rotationSpin->setValue(transition.rotationDegrees);
    selectData(m_easingCombo, int(transition.easing));
    m_reverseCheck->setChecked(transition.reverse);
    // Has to run after the direction is set. The signal from the kind combo came before that, or
    // not at all if the kind was the same, and a direction stored with a kind that uses none is
    // cleared here.
    onKindChanged();
}

// Starts from a default Transition, so fields without a control, such as the target object, keep
// their defaults.
Transition TransitionEditor::composeTransition() const
{
    Transition composed;
    composed.kind = AnimationKind(m_kindCombo->currentData().toInt());
    composed.direction = m_directionPad->direction();
    composed.delay = m_delaySpin->value();
    composed.duration = m_durationSpin->value();
    composed.distance = m_distanceSpin->value();
    composed.scaleFrom = m_scaleFromSpin->value();
    composed.scaleTo = m_scaleToSpin->value();
    composed.rotationDegrees = m_rotationSpin->value();
    composed.easing = EasingType(m_easingCombo->currentData().toInt());
    composed.reverse = m_reverseCheck->isChecked();
    return composed;
}

// Stores the index and words the button and the hint to match. The form's values stay untouched.
void TransitionEditor::setEditMode(int index)
{
    m_editIndex = index;
    m_addButton->setText(index < 0 ? "+ Ajouter transition" : "✓ Mettre à jour");
    m_hintLabel->setText(index < 0 ? kAddHint : "Modification d'une transition existante.");
}

void TransitionEditor::onAddOrUpdateClicked()
{
    // Copied before the signal, since a directly connected receiver runs before emit returns and
    // may call setEditMode() itself.
    const int index = m_editIndex;
    emit transitionComposed(composeTransition(), index);
    // Goes back to add mode after an update, so that the next click adds a transition instead of
    // updating the same one again. The form keeps its values.
    if (m_editIndex >= 0)
        setEditMode(-1);
}

} // namespace sorvane::designer
