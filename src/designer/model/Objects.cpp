#include "designer/model/Objects.h"

#include "core/Json.h"

#include <algorithm>

namespace sorvane::designer {
namespace {

constexpr json::Field kText{"text", &TextualObject::text};

constexpr std::tuple kTextFields{kText};

constexpr std::tuple kImageFields{
    json::Field{"imagePath", &ImageObject::imagePath},
    json::Field{"assetId", &ImageObject::assetId},
    json::Field{"sizing", &ImageObject::sizing},
};

constexpr std::tuple kTickerFields{kText, json::Field{"scrollSpeed", &TickerObject::scrollSpeed}};

constexpr std::tuple kQrCodeFields{
    json::Field{"payload", &QRCodeObject::payload},
    json::Field{"errorCorrection", &QRCodeObject::errorCorrection},
};

constexpr std::tuple kText3DFields{
    kText,
    json::Field{"depth", &Text3DObject::depth},
    json::Field{"rotX", &Text3DObject::rotX},
    json::Field{"rotY", &Text3DObject::rotY},
    json::Field{"rotZ", &Text3DObject::rotZ},
    json::Field{"lightAngle", &Text3DObject::lightAngle},
};

/// Apart from the others because any value that names no colour gives an invalid colour.
constexpr std::array kText3DColors{
    json::Field{"faceColor", &Text3DObject::faceColor},
    json::Field{"sideColor", &Text3DObject::sideColor},
};

} // namespace

TextObject::TextObject() : TextualObject(ObjectKind::Text)
{
    name = "Text";
    transform.setRect({40, 800, 800, 100});
    style.fontSize = 48;
    text = "Lower Third Text";
}

QJsonObject TextObject::extraJson() const
{
    return json::toObject(*this, kTextFields);
}

void TextObject::readExtraJson(const QJsonObject& extra)
{
    json::readFields(extra, *this, kTextFields);
}

RectObject::RectObject() : DesignerObject(ObjectKind::Rect)
{
    name = "Rectangle";
    transform.setRect({100, 100, 400, 200});
    style.fillColor = QColor(30, 90, 200, 220);
    style.cornerRadius = 4;
}

EllipseObject::EllipseObject() : DesignerObject(ObjectKind::Ellipse)
{
    name = "Ellipse";
    transform.setRect({100, 100, 300, 300});
    style.fillColor = QColor(200, 40, 40, 220);
}

TriangleObject::TriangleObject() : DesignerObject(ObjectKind::Triangle)
{
    name = "Triangle";
    transform.setRect({100, 100, 300, 260});
    style.fillColor = QColor(200, 180, 40, 220);
}

ImageObject::ImageObject() : DesignerObject(ObjectKind::Image)
{
    name = "Image";
    transform.setRect({50, 50, 320, 200});
    style.fillColor = QColor(0, 0, 0, 0);
}

QJsonObject ImageObject::extraJson() const
{
    return json::toObject(*this, kImageFields);
}

void ImageObject::readExtraJson(const QJsonObject& extra)
{
    imagePath.clear();
    assetId.clear();
    sizing = ImageSizing::Normal;
    json::readFields(extra, *this, kImageFields);
    sizing = std::clamp(sizing, ImageSizing::Normal, ImageSizing::Centered);
}

TickerObject::TickerObject() : TextualObject(ObjectKind::Ticker)
{
    name = "Ticker";
    transform.setRect({0, 960, 1920, 80});
    style.bold = true;
    style.fillColor = QColor(20, 20, 20, 220);
    text = "Breaking news  •  ";
}

QJsonObject TickerObject::extraJson() const
{
    return json::toObject(*this, kTickerFields);
}

void TickerObject::readExtraJson(const QJsonObject& extra)
{
    json::readFields(extra, *this, kTickerFields);
}

QRCodeObject::QRCodeObject() : DesignerObject(ObjectKind::QRCode)
{
    name = "QR Code";
    transform.setRect({60, 60, 240, 240});
    style.fillColor = Qt::white;
    style.borderColor = Qt::black;
}

QJsonObject QRCodeObject::extraJson() const
{
    return json::toObject(*this, kQrCodeFields);
}

void QRCodeObject::readExtraJson(const QJsonObject& extra)
{
    json::readFields(extra, *this, kQrCodeFields);
}

Text3DObject::Text3DObject() : TextualObject(ObjectKind::Text3D)
{
    name = "Text 3D";
    transform.setRect({60, 60, 480, 200});
    style.fontFamily = "Arial Black";
    style.fontSize = 96;
    style.bold = true;
    style.fillColor = QColor(0, 0, 0, 0);
    text = "3D";
}

QJsonObject Text3DObject::extraJson() const
{
    return json::toObject(*this, std::tuple_cat(kText3DFields, kText3DColors));
}

void Text3DObject::readExtraJson(const QJsonObject& extra)
{
    json::readFields(extra, *this, kText3DFields);
    for (const auto& [key, member] : kText3DColors) {
        if (extra.contains(key))
            this->*member = colorFromText(extra.value(key).toString());
    }
}

} // namespace sorvane::designer
