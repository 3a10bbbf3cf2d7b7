#pragma once

#include "designer/model/DesignerObject.h"

#include <QColor>
#include <QString>

/// The eight concrete kinds of DesignerObject, each with the defaults that a new one starts from.
namespace sorvane::designer {

/// The base of the kinds that show a text: TextObject, TickerObject and Text3DObject.
class TextualObject : public DesignerObject {
public:
    QString text;

protected:
    using DesignerObject::DesignerObject;
};

class TextObject : public TextualObject {
public:
    TextObject();
    QJsonObject extraJson() const override;
    void readExtraJson(const QJsonObject& extra) override;
};

class RectObject : public DesignerObject {
public:
    RectObject();
};

class EllipseObject : public DesignerObject {
public:
    EllipseObject();
};

class TriangleObject : public DesignerObject {
public:
    TriangleObject();
};

enum class ImageSizing {
    Normal,   ///< Stretched to the box, whatever its aspect ratio.
    Stretch,  ///< Fitted inside the box, keeping its aspect ratio.
    Centered, ///< At its own size, clipped to the box.
};

class ImageObject : public DesignerObject {
public:
    ImageObject();
    QJsonObject extraJson() const override;
    void readExtraJson(const QJsonObject& extra) override;

    void setSizing(ImageSizing value) { sizing = value; }

    QString imagePath; ///< Also the first file of an image sequence.
    QString assetId;   ///< Stored only.
    ImageSizing sizing = ImageSizing::Normal;
};

class TickerObject : public TextualObject {
public:
    TickerObject();
    QJsonObject extraJson() const override;
    void readExtraJson(const QJsonObject& extra) override;

    int scrollSpeed = 4; ///< Pixels per frame.
};

/// A number without an enumerator encodes as Medium.
enum class QrErrorCorrection { Low, Medium, Quartile, High };

class QRCodeObject : public DesignerObject {
public:
    QRCodeObject();
    QJsonObject extraJson() const override;
    void readExtraJson(const QJsonObject& extra) override;

    void setPayload(const QString& value) { payload = value; }
    void setErrorCorrection(QrErrorCorrection level) { errorCorrection = level; }

    QString payload = QStringLiteral("https://example.com");
    QrErrorCorrection errorCorrection = QrErrorCorrection::Medium;
};

class Text3DObject : public TextualObject {
public:
    Text3DObject();
    QJsonObject extraJson() const override;
    void readExtraJson(const QJsonObject& extra) override;

    int depth = 12;  ///< Of the extrusion, in pixels.
    double rotX = 0; ///< Degrees about the horizontal, vertical and viewing axes.
    double rotY = 0;
    double rotZ = 0;
    QColor faceColor{255, 220, 64};
    QColor sideColor{180, 140, 16};
    int lightAngle = 45; ///< Degrees; also the direction of the extrusion.
};

} // namespace sorvane::designer
