// Only the tests reach this file: nothing in the program uses it yet.
#include "automation/panels/TriggerEditDialog.h"

#include "automation/triggers/TriggerEngine.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include <limits>

namespace sorvane {
namespace {

// Reads a decimal scene number through 64 bits, so that a value too large for 32 bits is noticed
// instead of cut short. "7" gives 7, while "abc", an empty field and "4294967296" all give 0. A
// typed 0 and unreadable text therefore look the same to the caller.
uint32_t readSceneId(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    return ok && value <= std::numeric_limits<uint32_t>::max() ? uint32_t(value) : 0;
}

std::string utf8(const QLineEdit* field)
{
    return field->text().toStdString();
}

QLineEdit* lineEdit(const std::string& text)
{
    return new QLineEdit(QString::fromStdString(text));
}

} // namespace

TriggerEditDialog::TriggerEditDialog(const TriggerRule& rule, QWidget* parent) : QDialog(parent)
{
    // An empty rule name alone decides the title; nothing else tells a new rule from an existing
    // one.
    setWindowTitle(rule.name.isEmpty() ? "New Trigger" : "Edit Trigger");
    setMinimumWidth(480);
    buildUi(rule);
}

TriggerEditDialog::~TriggerEditDialog() = default;

void TriggerEditDialog::buildUi(const TriggerRule& rule)
{
    m_name = new QLineEdit(rule.name);
    m_enabled = new QCheckBox("Enabled");
    m_enabled->setChecked(rule.enabled);

    m_event = new QComboBox;
    // The position in the box stands for the enum value: the rule's number selects the item here
    // and onAccept() casts the index back. This holds only while allEventTypes() lists the types
    // in numeric order from 0. The action box below relies on the same rule.
    for (TriggerEventType type : TriggerEngine::allEventTypes())
        m_event->addItem(TriggerEngine::eventTypeName(type));
    // A type whose number lies beyond the list leaves the box without a selection.
    m_event->setCurrentIndex(int(rule.eventType) < m_event->count() ? int(rule.eventType) : -1);
    m_condition = new QLineEdit(rule.condition);
    m_condition->setPlaceholderText("e.g. sourceId==1  or  sourceState==active");

    m_action = new QComboBox;
    for (TriggerActionType type : TriggerEngine::allActionTypes())
        m_action->addItem(TriggerEngine::actionTypeName(type));
    // None maps to 0 because a QComboBox selects its first item by itself as soon as it is filled,
    // so the parameter rows set up at the end match what the box shows.
    const int action = rule.actionType == TriggerActionType::None ? 0 : int(rule.actionType);
    if (rule.actionType != TriggerActionType::None)
        m_action->setCurrentIndex(action);

    const ActionParams& params = rule.actionParams;
    m_method = comboBox({"GET", "POST", "PUT", "DELETE"});
    m_method->setCurrentText(QString::fromStdString(params.httpMethod));
    // Must follow the order of Parameter, as must the labels below: one index picks the field, its
    // label and its form row. The method is a combo box among line edits, which is why the vector
    // holds plain widgets.
    m_fields = {lineEdit(std::to_string(params.sceneId)),
                lineEdit(params.streamName),
                lineEdit(params.recordPath),
                lineEdit(params.overlayName),
                lineEdit(params.mediaPath),
                lineEdit(params.httpUrl),
                m_method,
                lineEdit(params.httpBody)};
    auto* parameterForm = new QFormLayout;
    const char* labels[] = {"Scene ID:",   "Stream Name:", "Record Path:", "Overlay Name:",
                            "Media Path:", "HTTP URL:",    "HTTP Method:", "HTTP Body:"};
    for (int index = 0; index < Count; ++index)
        parameterForm->addRow(labels[index], m_fields[index]);
    m_parameters = group("Parameters", parameterForm);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TriggerEditDialog::onAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setLayout(column({
        form({{"Name:", m_name}, {"", m_enabled}}),
        group("When (Event)", form({{"Event type:", m_event}, {"Condition:", m_condition}})),
        group("Then (Action)", column({m_action, m_parameters})),
        buttons,
    }));

    // Connected only after the box has its selection, since the slot needs m_parameters and its
    // form. The first set of rows is therefore chosen by the direct call that follows, which is
    // also needed when the selection stayed at 0.
    connect(m_action, &QComboBox::currentIndexChanged, this, &TriggerEditDialog::onActionTypeChanged);
    updateParameterFields(action);
}

// An index that matches no listed action, -1 included, ends in the default case and shows no rows.
std::vector<int> TriggerEditDialog::rowsFor(int actionIndex)
{
    switch (TriggerActionType(actionIndex)) {
    case TriggerActionType::SwitchScene:
        return {SceneId};
    case TriggerActionType::StartRecording:
        return {RecordPath};
    case TriggerActionType::StartStream:
    case TriggerActionType::StopStream:
        return {StreamName};
    case TriggerActionType::ShowOverlay:
    case TriggerActionType::HideOverlay:
        return {OverlayName};
    case TriggerActionType::PlayMedia:
        return {MediaPath};
    case TriggerActionType::SendHttpRequest:
        return {HttpUrl, HttpMethod, HttpBody};
    default:
        return {};
    }
}

void TriggerEditDialog::onActionTypeChanged(int index)
{
    updateParameterFields(index);
}

// Hides every row before showing the wanted ones, so no row of the former action remains: going
// from SendHttpRequest to SwitchScene hides the three HTTP rows and leaves only the scene row.
// Hidden fields keep their text. The cast relies on buildUi() having given the group a
// QFormLayout.
void TriggerEditDialog::updateParameterFields(int actionIndex)
{
    auto* layout = static_cast<QFormLayout*>(m_parameters->layout());
    for (int index = 0; index < Count; ++index)
        layout->setRowVisible(index, false);
    const std::vector<int> shown = rowsFor(actionIndex);
    m_parameters->setVisible(!shown.empty());
    for (int index : shown)
        layout->setRowVisible(index, true);
}

void TriggerEditDialog::onAccept()
{
    // The result is built afresh from the widgets, not from the rule that was passed in.
    m_result = {};
    m_result.name = m_name->text().trimmed();
    m_result.eventType = TriggerEventType(m_event->currentIndex());
    m_result.condition = m_condition->text().trimmed();
    m_result.actionType = TriggerActionType(m_action->currentIndex());
    m_result.enabled = m_enabled->isChecked();

    // Not for HttpMethod, whose widget is a combo box and is read through m_method.
    const auto field = [this](Parameter parameter) { return static_cast<QLineEdit*>(m_fields[parameter]); };
    ActionParams& params = m_result.actionParams;
    // Every parameter is read, whether its row is visible or not, so text entered for another
    // action stays in the rule.
    params.sceneId = readSceneId(field(SceneId)->text());
    params.streamName = utf8(field(StreamName));
    params.recordPath = utf8(field(RecordPath));
    params.overlayName = utf8(field(OverlayName));
    params.mediaPath = utf8(field(MediaPath));
    params.httpUrl = utf8(field(HttpUrl));
    params.httpMethod = m_method->currentText().toStdString();
    params.httpBody = utf8(field(HttpBody));
    // A name of blanks is empty after trimming and becomes "Rule". This must come before accept(),
    // which ends exec() and lets the caller read the result.
    if (m_result.name.isEmpty())
        m_result.name = "Rule";
    accept();
}

} // namespace sorvane
