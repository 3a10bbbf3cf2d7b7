/*
 * Each event handed to onEvent() is compared with the rules in list order, and a rule that is
 * enabled, of the same event type and with a condition that holds has its action emitted as a
 * signal. matchesCondition() takes the event's fields by name through eventValue(), and
 * executeAction() picks the signal and follows it with ruleFired. The rule list is the shared
 * state, and rules are addressed by their position in it. The same list is written to and read
 * from JSON.
 */
#include "automation/triggers/TriggerEngine.h"

#include "automation/Enumerations.h"
#include "core/Logger.h"

#include <QJsonArray>

#include <optional>
#include <span>

namespace sorvane {
namespace {

// Indexed by the number of the TriggerEventType, so the order must be that of the enumeration:
// TimerExpired is 1 and gives "Timer Expired". None is 9, one past the end, and gives "Unknown".
constexpr const char* kEventNames[] = {
    "Source State Changed", "Timer Expired",  "Hotkey Pressed", "Stream Started", "Stream Stopped",
    "Record Started",       "Record Stopped", "Scene Changed",  "Countdown Zero",
};

constexpr const char* kActionNames[] = {
    "Switch Scene", "Start Recording", "Stop Recording", "Start Stream",      "Stop Stream",
    "Show Overlay", "Hide Overlay",    "Play Media",     "Send HTTP Request",
};

// A negative number cast to size_t becomes huge, so the single upper bound check covers both ends.
QString nameAt(std::span<const char* const> names, size_t number)
{
    return number < names.size() ? names[number] : "Unknown";
}

// Gives the field as text, numbers in decimal. Names are case-sensitive, and an unknown one gives
// nullopt, which is distinct from a field that is present but empty.
std::optional<QString> eventValue(const TriggerEvent& event, const QString& name)
{
    if (name == "sourceId")
        return QString::number(event.sourceId);
    if (name == "sourceState")
        return QString::fromStdString(event.sourceState);
    if (name == "sceneId")
        return QString::number(event.sceneId);
    if (name == "tag")
        return QString::fromStdString(event.tag);
    if (name == "hotkeyAction")
        return QString::number(event.hotkeyAction);
    return std::nullopt;
}

} // namespace

TriggerEngine::TriggerEngine(QObject* parent) : QObject(parent)
{
    Logger::get()->info("TriggerEngine: initialised");
}

void TriggerEngine::addRule(const TriggerRule& rule)
{
    m_rules.push_back(rule);
    // The name is read from the stored copy, because the argument may refer to an element of this
    // list, and push_back can move those.
    Logger::get()->info("TriggerEngine: rule added '{}' (total={})", m_rules.back().name, m_rules.size());
}

void TriggerEngine::updateRule(int index, const TriggerRule& rule)
{
    if (hasIndex(index))
        m_rules[index] = rule;
}

void TriggerEngine::removeRule(int index)
{
    // Later rules move down by one, so an index above this one that a caller still holds then
    // means another rule.
    if (hasIndex(index))
        m_rules.erase(m_rules.begin() + index);
}

void TriggerEngine::setRuleEnabled(int index, bool enabled)
{
    if (hasIndex(index))
        m_rules[index].enabled = enabled;
}

QJsonObject TriggerEngine::toJson() const
{
    QJsonArray rules;
    for (const TriggerRule& rule : m_rules)
        rules.append(rule.toJson());
    return {{"rules", rules}};
}

bool TriggerEngine::loadFromJson(const QJsonObject& object)
{
    clearRules();
    for (const QJsonValue element : object["rules"].toArray()) {
        TriggerRule rule = TriggerRule::fromJson(element.toObject());
        // Dropping a rule closes the gap, so a rule's index here can be lower than its place in
        // the stored array.
        if (rule.eventType != TriggerEventType::None && rule.actionType != TriggerActionType::None)
            m_rules.push_back(std::move(rule));
    }
    Logger::get()->info("TriggerEngine: loaded {} rules", m_rules.size());
    return true;
}

void TriggerEngine::onEvent(const TriggerEvent& event)
{
    // The bound is checked afresh in each round, because a directly connected receiver can shrink
    // or extend the list while an action is emitted.
    for (int index = 0; hasIndex(index); ++index) {
        // A copy, since a receiver may change or remove the rule.
        const TriggerRule rule = m_rules[index];
        if (!rule.enabled || rule.eventType != event.type || !matchesCondition(rule, event))
            continue;
        Logger::get()->info("TriggerEngine: rule '{}' fired for event {}", rule.name, int(event.type));
        executeAction(index, rule);
    }
}

bool TriggerEngine::matchesCondition(const TriggerRule& rule, const TriggerEvent& event) const
{
    const QString equals = "==";
    // The split is at the first "==": "sourceId == 7" gives the name "sourceId" and the value "7"
    // after trimming, while "tag == a==b" compares the tag with "a==b".
    const qsizetype position = rule.condition.indexOf(equals);
    if (position < 0)
        return true;
    const std::optional<QString> value = eventValue(event, rule.condition.left(position).trimmed());
    // The comparison is between texts, so "07" does not match a sourceId of 7. A name that
    // eventValue() does not know leaves the condition true.
    return !value || *value == rule.condition.mid(position + equals.size()).trimmed();
}

void TriggerEngine::executeAction(int index, const TriggerRule& rule)
{
    const auto text = QString::fromStdString;
    const TriggerActionType type = rule.actionType;
    const ActionParams& params = rule.actionParams;
    switch (type) {
    case TriggerActionType::SwitchScene:
        emit switchScene(params.sceneId);
        break;
    case TriggerActionType::StartRecording:
        emit startRecording(text(params.recordPath));
        break;
    case TriggerActionType::StopRecording:
        emit stopRecording();
        break;
    case TriggerActionType::StartStream:
        emit startStream(text(params.streamName));
        break;
    case TriggerActionType::StopStream:
        emit stopStream(text(params.streamName));
        break;
    case TriggerActionType::ShowOverlay:
        emit showOverlay(text(params.overlayName));
        break;
    case TriggerActionType::HideOverlay:
        emit hideOverlay(text(params.overlayName));
        break;
    case TriggerActionType::PlayMedia:
        emit playMedia(text(params.mediaPath));
        break;
    case TriggerActionType::SendHttpRequest:
        emit sendHttpRequest(text(params.httpUrl), text(params.httpMethod), text(params.httpBody));
        break;
    default:
        // None and numbers outside the enumeration end here, and the return keeps ruleFired from
        // announcing an action that was not emitted.
        Logger::get()->warn("TriggerEngine: unknown action type {}", int(type));
        return;
    }
    emit ruleFired(index, type);
}

QString TriggerEngine::eventTypeName(TriggerEventType type)
{
    return nameAt(kEventNames, size_t(type));
}

QString TriggerEngine::actionTypeName(TriggerActionType type)
{
    return nameAt(kActionNames, size_t(type));
}

std::vector<TriggerEventType> TriggerEngine::allEventTypes()
{
    return valuesBeforeNone<TriggerEventType>();
}

std::vector<TriggerActionType> TriggerEngine::allActionTypes()
{
    return valuesBeforeNone<TriggerActionType>();
}

} // namespace sorvane
