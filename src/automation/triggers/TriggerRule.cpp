/*
 * Rules and their action parameters are converted to and from JSON through tables that pair a key
 * with a member. Writing and reading share each table, so the keys cannot drift apart. The scene
 * number and the nested parameters are handled by hand beside them.
 */
#include "automation/triggers/TriggerRule.h"

#include "core/Json.h"

namespace sorvane {
namespace {

constexpr std::tuple kTextParams{
    json::Field{"streamName", &ActionParams::streamName},   json::Field{"recordPath", &ActionParams::recordPath},
    json::Field{"overlayName", &ActionParams::overlayName}, json::Field{"mediaPath", &ActionParams::mediaPath},
    json::Field{"httpUrl", &ActionParams::httpUrl},         json::Field{"httpMethod", &ActionParams::httpMethod},
    json::Field{"httpBody", &ActionParams::httpBody},
};

constexpr std::tuple kRuleFields{
    json::Field{"name", &TriggerRule::name},           json::Field{"eventType", &TriggerRule::eventType},
    json::Field{"condition", &TriggerRule::condition}, json::Field{"actionType", &TriggerRule::actionType},
    json::Field{"enabled", &TriggerRule::enabled},
};

} // namespace

QJsonObject ActionParams::toJson() const
{
    QJsonObject object = json::toObject(*this, kTextParams);
    // Stored as a signed number because toInt() reads back only the range of int: 3000000000 is
    // written as -1294967296, and the cast in fromJson() restores it.
    object.insert("sceneId", int32_t(sceneId));
    return object;
}

ActionParams ActionParams::fromJson(const QJsonObject& object)
{
    ActionParams params{.sceneId = uint32_t(object["sceneId"].toInt())};
    json::readFields(object, params, kTextParams);
    return params;
}

QJsonObject TriggerRule::toJson() const
{
    QJsonObject object = json::toObject(*this, kRuleFields);
    object.insert("actionParams", actionParams.toJson());
    return object;
}

TriggerRule TriggerRule::fromJson(const QJsonObject& object)
{
    // A missing or non-object "actionParams" reads as an empty object, which gives scene 0.
    TriggerRule rule{.actionParams = ActionParams::fromJson(object["actionParams"].toObject())};
    json::readFields(object, rule, kRuleFields);
    return rule;
}

} // namespace sorvane
