#include "designer/model/DesignerObject.h"

#include "designer/model/Objects.h"
#include "designer/model/RecordJson.h"

#include <QFontMetricsF>

#include <algorithm>

namespace sorvane::designer {
namespace {

struct KindEntry {
    ObjectKind kind;
    const char* typeWord;
    std::unique_ptr<DesignerObject> (*create)();
};

template <typename Object>
std::unique_ptr<DesignerObject> make()
{
    return std::make_unique<Object>();
}

constexpr KindEntry kKinds[] = {
    {ObjectKind::Text, "text", make<TextObject>},          {ObjectKind::Rect, "rect", make<RectObject>},
    {ObjectKind::Ellipse, "ellipse", make<EllipseObject>}, {ObjectKind::Triangle, "triangle", make<TriangleObject>},
    {ObjectKind::Image, "image", make<ImageObject>},       {ObjectKind::Ticker, "ticker", make<TickerObject>},
    {ObjectKind::Text3D, "text3d", make<Text3DObject>},    {ObjectKind::QRCode, "qrcode", make<QRCodeObject>},
};

const KindEntry* entryOf(ObjectKind kind)
{
    const auto entry = std::ranges::find(kKinds, kind, &KindEntry::kind);
    return entry != std::end(kKinds) ? entry : nullptr;
}

constexpr std::tuple kFields{
    json::Field{"id", &DesignerObject::id},
    json::Field{"name", &DesignerObject::name},
    json::Field{"visible", &DesignerObject::visible},
    json::Field{"locked", &DesignerObject::locked},
    json::Field{"transform", &DesignerObject::transform},
    json::Field{"style", &DesignerObject::style},
    json::Field{"effects", &DesignerObject::effects},
    json::Field{"bindings", &DesignerObject::bindings},
};

/// The size that the box of @p object needs for @p text.
QSizeF fittedSize(const DesignerObject& object, const QString& text)
{
    constexpr double kHorizontalPadding = 16;
    constexpr double kVerticalPadding = 8;
    constexpr double kUnlimitedHeight = 1'000'000;

    const TextStyle& style = object.style;
    const QFontMetricsF metrics(fontFor(style, FontLines::Without));
    const bool ticker = object.kind == ObjectKind::Ticker;
    QSizeF size = object.transform.rect().size();

    if (style.autoWidth && !ticker)
        size.setWidth(std::max(metrics.horizontalAdvance(text), 0.0) + kHorizontalPadding);
    if (style.autoHeight) {
        const QRectF column(0, 0, std::max(size.width() - kHorizontalPadding, 1.0), kUnlimitedHeight);
        const int wrapped = int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap;
        const bool oneLine = ticker || style.autoWidth;
        size.setHeight((oneLine ? metrics.height() : metrics.boundingRect(column, wrapped, text).height()) +
                       kVerticalPadding);
    }
    return size;
}

} // namespace

QString objectKindName(ObjectKind kind)
{
    const KindEntry* entry = entryOf(kind);
    return entry ? entry->typeWord : "unknown";
}

ObjectKind objectKindFromName(const QString& name)
{
    const auto entry = std::ranges::find_if(kKinds, [&](const KindEntry& kind) { return name == kind.typeWord; });
    return entry != std::end(kKinds) ? entry->kind : ObjectKind::Text;
}

DesignerObject::DesignerObject(ObjectKind objectKind) : kind(objectKind), name(objectKindName(objectKind)) {}

std::unique_ptr<DesignerObject> DesignerObject::create(ObjectKind kind)
{
    const KindEntry* entry = entryOf(kind);
    return entry ? entry->create() : nullptr;
}

std::unique_ptr<DesignerObject> DesignerObject::createFromJson(const QJsonObject& object)
{
    auto created = create(objectKindFromName(object.value("type").toString()));
    created->fromJson(object);
    return created;
}

QJsonObject DesignerObject::toJson() const
{
    QJsonObject object = json::toObject(*this, kFields);
    object.insert("type", objectKindName(kind));
    object.insert("extra", extraJson());
    if (bindings.isEmpty())
        object.remove("bindings");
    return object;
}

void DesignerObject::fromJson(const QJsonObject& object)
{
    id = 0;
    name.clear();
    visible = true;
    locked = false;
    effects.clear();
    json::readFields(object, *this, kFields);
    readExtraJson(object.value("extra").toObject());
}

std::unique_ptr<DesignerObject> DesignerObject::clone() const
{
    auto copy = create(kind);
    if (copy)
        copy->fromJson(toJson());
    return copy;
}

bool DesignerObject::applyAutoSize()
{
    const auto* textual = dynamic_cast<const TextualObject*>(this);
    if (!(style.autoWidth || style.autoHeight) || !textual || textual->text.isEmpty())
        return false;

    QRectF box = transform.rect();
    box.setSize(fittedSize(*this, style.uppercase ? textual->text.toUpper() : textual->text));
    if (box == transform.rect())
        return false;
    transform.setRect(box);
    return true;
}

} // namespace sorvane::designer
