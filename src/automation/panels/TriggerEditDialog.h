// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "automation/triggers/TriggerRule.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace sorvane {

/// Edits one trigger rule. It never refuses OK: the caller reads rule() once exec() returns Accepted.
class TriggerEditDialog : public QDialog {
    Q_OBJECT

public:
    explicit TriggerEditDialog(const TriggerRule& rule, QWidget* parent = nullptr);
    ~TriggerEditDialog() override;

    const TriggerRule& rule() const { return m_result; }

private slots:
    void onAccept();
    void onActionTypeChanged(int index);

private:
    /// The parameter rows, in the order of the form.
    enum Parameter { SceneId, StreamName, RecordPath, OverlayName, MediaPath, HttpUrl, HttpMethod, HttpBody, Count };

    /// The rows that each action kind shows; none hides the whole group.
    static std::vector<int> rowsFor(int actionIndex);

    void buildUi(const TriggerRule& rule);
    void updateParameterFields(int actionIndex);

    TriggerRule m_result;
    QLineEdit* m_name;
    QCheckBox* m_enabled;
    QComboBox* m_event;
    QLineEdit* m_condition;
    QComboBox* m_action;
    QGroupBox* m_parameters;
    std::vector<QWidget*> m_fields; ///< By Parameter.
    QComboBox* m_method;
};

} // namespace sorvane
