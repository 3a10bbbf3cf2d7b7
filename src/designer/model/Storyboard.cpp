#include "designer/model/Storyboard.h"

#include "designer/model/RecordJson.h"

namespace sorvane::designer {
namespace {

constexpr std::tuple kTransitionFields{
    json::Field{"targetObjectId", &Transition::targetObjectId},
    json::Field{"property", &Transition::property},
    json::Field{"from", &Transition::from},
    json::Field{"to", &Transition::to},
    json::Field{"duration", &Transition::duration},
    json::Field{"delay", &Transition::delay},
    json::Field{"easing", &Transition::easing},
    json::Field{"reverse", &Transition::reverse},
    json::Field{"activation", &Transition::activation},
    json::Field{"kind", &Transition::kind},
    json::Field{"direction", &Transition::direction},
    json::Field{"distance", &Transition::distance},
    json::Field{"scaleFrom", &Transition::scaleFrom},
    json::Field{"scaleTo", &Transition::scaleTo},
    json::Field{"rotationDegrees", &Transition::rotationDegrees},
    json::Field{"continuousRate", &Transition::continuousRate},
    json::Field{"imageSeqPattern", &Transition::imageSeqPattern},
    json::Field{"imageSeqFrameCount", &Transition::imageSeqFrameCount},
};

constexpr std::tuple kStoryboardFields{
    json::Field{"kind", &Storyboard::kind},
    json::Field{"name", &Storyboard::name},
    json::Field{"transitions", &Storyboard::transitions},
};

} // namespace

QJsonObject Transition::toJson() const
{
    QJsonObject object = json::toObject(*this, kTransitionFields);
    if (imageSeqPattern.isEmpty())
        object.remove("imageSeqPattern");
    if (imageSeqFrameCount <= 0)
        object.remove("imageSeqFrameCount");
    return object;
}

Transition Transition::fromJson(const QJsonObject& object)
{
    return readRecord<Transition>(object, kTransitionFields);
}

QJsonObject Storyboard::toJson() const
{
    return json::toObject(*this, kStoryboardFields);
}

Storyboard Storyboard::fromJson(const QJsonObject& object)
{
    return readRecord<Storyboard>(object, kStoryboardFields);
}

} // namespace sorvane::designer
