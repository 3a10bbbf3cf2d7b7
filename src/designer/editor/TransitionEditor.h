// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "designer/model/Storyboard.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace sorvane::designer {

class DirectionPad8;

/// A form that composes one storyboard transition, to add it or to update one. The receiver of
/// transitionComposed() fills in the target object. GUI thread only.
class TransitionEditor : public QWidget {
    Q_OBJECT

public:
    explicit TransitionEditor(QWidget* parent = nullptr);

    void resetForm();
    void loadTransition(const Transition& transition);
    Transition composeTransition() const;
    /// A negative index is the add mode.
    void setEditMode(int index);
    int editIndex() const { return m_editIndex; }

signals:
    void transitionComposed(const sorvane::designer::Transition& transition, int editIndex);

private slots:
    void onKindChanged();
    void onAddOrUpdateClicked();

private:
    void buildUi();

    QComboBox* m_kindCombo = nullptr;
    DirectionPad8* m_directionPad = nullptr;
    QSpinBox* m_delaySpin = nullptr;
    QSpinBox* m_durationSpin = nullptr;
    QDoubleSpinBox* m_distanceSpin = nullptr;
    QDoubleSpinBox* m_scaleFromSpin = nullptr;
    QDoubleSpinBox* m_scaleToSpin = nullptr;
    QDoubleSpinBox* m_rotationSpin = nullptr;
    QComboBox* m_easingCombo = nullptr;
    QCheckBox* m_reverseCheck = nullptr;
    QPushButton* m_addButton = nullptr;
    QLabel* m_hintLabel = nullptr;
    int m_editIndex = -1;
};

} // namespace sorvane::designer
