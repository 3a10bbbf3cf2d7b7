#pragma once

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QString>

namespace sorvane::designer {

enum class TextAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Middle, Bottom };
enum class Compositing { Normal, Replace, Additive, Multiply, Screen, Difference };

/// The look of an object of any kind. An enumeration read from a file may hold a number without an enumerator,
/// which paints as the first.
struct TextStyle {
    QString fontFamily = QStringLiteral("Segoe UI");
    int fontSize = 36; ///< Points at 96 dpi.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    QColor textColor{255, 255, 255};
    TextAlign textAlign = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;      ///< Stored only: text always wraps.
    bool autoSize = false; ///< Stored only.
    bool autoWidth = false;
    bool autoHeight = false;
    bool autoShrink = false; ///< Stored only.
    bool uppercase = false;
    QColor fillColor{0, 0, 0, 180}; ///< For a QR code, the light modules.
    QColor borderColor{0, 0, 0, 0}; ///< For a QR code, the dark modules.
    int borderWidth = 0;
    int cornerRadius = 0;
    bool flipH = false;
    bool flipV = false;
    Compositing compositing = Compositing::Normal;

    QJsonObject toJson() const;
    static TextStyle fromJson(const QJsonObject& object);

    bool operator==(const TextStyle&) const = default;
};

enum class FontLines { Without, With };

/// The font that measures and paints @p style: an installed family, bound to 96 dpi so that metrics and paths agree
/// with the canvas on every screen. @p lines says whether underline and strikethrough apply. GUI thread only.
QFont fontFor(const TextStyle& style, FontLines lines = FontLines::With);

} // namespace sorvane::designer
