/*
 * Converts a title element to JSON and back. One table of keys and members serves both directions,
 * so they cannot drift apart, while the rectangle is stored separately as four plain numbers.
 */
#include "titles/TitleElement.h"

#include "core/Json.h"

namespace sorvane {
namespace {

// The keys are the stored format: after a renaming, the value in a title saved earlier is no
// longer found.
constexpr std::tuple kElementFields{
    json::Field{"type", &TitleElement::type},
    json::Field{"text", &TitleElement::text},
    json::Field{"fontFamily", &TitleElement::fontFamily},
    json::Field{"fontSize", &TitleElement::fontSize},
    json::Field{"textColor", &TitleElement::textColor},
    json::Field{"bold", &TitleElement::bold},
    json::Field{"italic", &TitleElement::italic},
    json::Field{"alignment", &TitleElement::alignment},
    json::Field{"fillColor", &TitleElement::fillColor},
    json::Field{"borderColor", &TitleElement::borderColor},
    json::Field{"borderWidth", &TitleElement::borderWidth},
    json::Field{"opacity", &TitleElement::opacity},
    json::Field{"imagePath", &TitleElement::imagePath},
    json::Field{"id", &TitleElement::id},
};

} // namespace

QJsonObject titleElementToJson(const TitleElement& element)
{
    QJsonObject object = json::toObject(element, kElementFields);
    object["rectX"] = element.rect.x();
    object["rectY"] = element.rect.y();
    object["rectW"] = element.rect.width();
    object["rectH"] = element.rect.height();
    return object;
}

TitleElement titleElementFromJson(const QJsonObject& object)
{
    TitleElement element;
    json::readFields(object, element, kElementFields);
    // A missing position reads as 0, a missing size keeps the default of a new element. With only
    // rectX given as 40, the element lies at (40, 0) in its default size.
    element.rect = {object["rectX"].toDouble(), object["rectY"].toDouble(),
                    object["rectW"].toDouble(element.rect.width()), object["rectH"].toDouble(element.rect.height())};
    return element;
}

} // namespace sorvane
