#pragma once

#include <QColor>
#include <QJsonObject>
#include <QRectF>
#include <QString>

namespace sorvane {

/// A file may hold other numbers. They are kept, and drawn like Text.
enum class TitleElementType { Text = 0, Rect = 1, Ellipse = 2, Image = 3 };

/// One text block, shape or picture of a simple title.
struct TitleElement {
    TitleElementType type = TitleElementType::Text;
    QString text;
    QRectF rect{20, 20, 400, 80}; ///< Canvas pixels, from the top left.
    QString fontFamily = "Arial";
    int fontSize = 36; ///< Points.
    QColor textColor{255, 255, 255, 255};
    bool bold = false;
    bool italic = false;
    int alignment = Qt::AlignLeft;
    QColor fillColor{0, 0, 0, 180};
    QColor borderColor{0, 0, 0, 0};
    int borderWidth = 0;
    double opacity = 1.0;
    QString imagePath;
    int id = 0;

    bool operator==(const TitleElement&) const = default;
};

QJsonObject titleElementToJson(const TitleElement& element);
TitleElement titleElementFromJson(const QJsonObject& object);

} // namespace sorvane
