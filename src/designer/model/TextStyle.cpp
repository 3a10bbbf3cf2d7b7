#include "designer/model/TextStyle.h"

#include "core/Painting.h"
#include "designer/model/RecordJson.h"

#include <algorithm>
#include <utility>

namespace sorvane::designer {
namespace {

constexpr int kLargestFontSize = 4096;

constexpr std::tuple kPlainFields{
    json::Field{"fontFamily", &TextStyle::fontFamily},
    json::Field{"fontSize", &TextStyle::fontSize},
    json::Field{"bold", &TextStyle::bold},
    json::Field{"italic", &TextStyle::italic},
    json::Field{"underline", &TextStyle::underline},
    json::Field{"strikethrough", &TextStyle::strikethrough},
    json::Field{"textAlign", &TextStyle::textAlign},
    json::Field{"verticalAlign", &TextStyle::verticalAlign},
    json::Field{"wrap", &TextStyle::wrap},
    json::Field{"autoSize", &TextStyle::autoSize},
    json::Field{"autoWidth", &TextStyle::autoWidth},
    json::Field{"autoHeight", &TextStyle::autoHeight},
    json::Field{"autoShrink", &TextStyle::autoShrink},
    json::Field{"uppercase", &TextStyle::uppercase},
    json::Field{"borderWidth", &TextStyle::borderWidth},
    json::Field{"cornerRadius", &TextStyle::cornerRadius},
    json::Field{"flipH", &TextStyle::flipH},
    json::Field{"flipV", &TextStyle::flipV},
    json::Field{"compositing", &TextStyle::compositing},
};

/// Apart from the others because a text that names no colour gives an invalid colour, not the default.
constexpr std::array kColorFields{
    json::Field{"textColor", &TextStyle::textColor},
    json::Field{"fillColor", &TextStyle::fillColor},
    json::Field{"borderColor", &TextStyle::borderColor},
};

/// The width, in percent, at which a stand-in takes as much room as a narrow family that is not installed.
/// At its own width it would wrap texts that were laid out to fit, and the box would cut them off.
int standInStretch(const QString& family)
{
    constexpr std::pair<const char*, int> kNarrowFamilies[] = {{"Consolas", 92}, {"Impact", 76}};
    for (const auto& [name, stretch] : kNarrowFamilies) {
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return stretch;
    }
    return QFont::AnyStretch;
}

} // namespace

QJsonObject TextStyle::toJson() const
{
    return json::toObject(*this, std::tuple_cat(kPlainFields, kColorFields));
}

TextStyle TextStyle::fromJson(const QJsonObject& object)
{
    auto style = readRecord<TextStyle>(object, kPlainFields);
    for (const auto& [key, member] : kColorFields) {
        if (const QJsonValue value = object.value(key); value.isString())
            style.*member = colorFromText(value.toString());
    }
    return style;
}

QFont fontFor(const TextStyle& style, FontLines lines)
{
    const QString family = installedFontFamily(style.fontFamily);
    QFont font(family, std::clamp(style.fontSize, 1, kLargestFontSize), style.bold ? QFont::Bold : QFont::Normal);
    if (family != style.fontFamily)
        font.setStretch(standInStretch(style.fontFamily));
    font.setItalic(style.italic);
    font.setUnderline(lines == FontLines::With && style.underline);
    font.setStrikeOut(lines == FontLines::With && style.strikethrough);

    static const QImage referenceCanvas = makeCanvas({1, 1});
    return QFont(font, &referenceCanvas);
}

} // namespace sorvane::designer
