/*
 * Converts an object's placement to and from JSON through one table that serves both directions.
 */
#include "designer/model/Transform.h"

#include "designer/model/RecordJson.h"

namespace sorvane::designer {
namespace {

// These keys are the file format, so a member left out of the table would be lost on saving and
// loading.
constexpr std::tuple kFields{
    json::Field{"x", &Transform::x},
    json::Field{"y", &Transform::y},
    json::Field{"w", &Transform::w},
    json::Field{"h", &Transform::h},
    json::Field{"rotation", &Transform::rotation},
    json::Field{"ax", &Transform::ax},
    json::Field{"ay", &Transform::ay},
    json::Field{"sx", &Transform::sx},
    json::Field{"sy", &Transform::sy},
    json::Field{"geometry", &Transform::geometry},
};

} // namespace

QJsonObject Transform::toJson() const
{
    return json::toObject(*this, kFields);
}

Transform Transform::fromJson(const QJsonObject& object)
{
    return readRecord<Transform>(object, kFields);
}

} // namespace sorvane::designer
