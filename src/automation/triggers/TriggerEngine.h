#pragma once

#include "automation/triggers/TriggerRule.h"

#include <QObject>

#include <vector>

namespace sorvane {

/// Matches events against a list of rules and announces the actions that are due. It performs none itself: its holder
/// delivers the events and connects the signals. An index outside the list is ignored. GUI thread only.
class TriggerEngine : public QObject {
    Q_OBJECT

public:
    explicit TriggerEngine(QObject* parent = nullptr);

    const std::vector<TriggerRule>& rules() const { return m_rules; }
    void addRule(const TriggerRule& rule);
    void updateRule(int index, const TriggerRule& rule);
    void removeRule(int index);
    void setRuleEnabled(int index, bool enabled);
    void clearRules() { m_rules.clear(); }

    QJsonObject toJson() const;

    /// Replaces the rules, leaving out those without an event or an action. Always true.
    bool loadFromJson(const QJsonObject& object);

    /// Fires every matching rule, in list order. The receivers may change the list meanwhile.
    void onEvent(const TriggerEvent& event);
    bool matchesCondition(const TriggerRule& rule, const TriggerEvent& event) const;
    void executeAction(int index, const TriggerRule& rule);

    static QString eventTypeName(TriggerEventType type);
    static QString actionTypeName(TriggerActionType type);

    /// In number order, without None.
    static std::vector<TriggerEventType> allEventTypes();
    static std::vector<TriggerActionType> allActionTypes();

signals:
    /// Follows the signal of the action itself.
    void ruleFired(int ruleIndex, sorvane::TriggerActionType actionType);
    void switchScene(uint32_t sceneId);
    void startRecording(const QString& path);
    void stopRecording();
    void startStream(const QString& name);
    void stopStream(const QString& name);
    void showOverlay(const QString& name);
    void hideOverlay(const QString& name);
    void playMedia(const QString& path);
    void sendHttpRequest(const QString& url, const QString& method, const QString& body);

private:
    bool hasIndex(int index) const { return index >= 0 && index < std::ssize(m_rules); }

    std::vector<TriggerRule> m_rules;
};

} // namespace sorvane
