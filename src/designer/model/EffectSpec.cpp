#include "designer/model/EffectSpec.h"

#include "designer/model/RecordJson.h"

namespace sorvane::designer {
namespace {

constexpr std::tuple kFields{
    json::Field{"kind", &EffectSpec::kind},
    json::Field{"enabled", &EffectSpec::enabled},
    json::Field{"params", &EffectSpec::params},
};

} // namespace

QJsonObject EffectSpec::toJson() const
{
    return json::toObject(*this, kFields);
}

EffectSpec EffectSpec::fromJson(const QJsonObject& object)
{
    return readRecord<EffectSpec>(object, kFields);
}

std::vector<EffectSpec> readEffects(const QJsonArray& array)
{
    return json::valueOr<std::vector<EffectSpec>>(array);
}

QJsonArray writeEffects(const std::vector<EffectSpec>& effects)
{
    return json::toArray(effects);
}

} // namespace sorvane::designer
