#pragma once

#include <QColor>
#include <QString>

namespace sorvane {

/// The stored form of a colour: "#aarrggbb".
inline QString colorToText(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

/// Reads "#aarrggbb", "#rrggbb" and the other forms that Qt knows; anything else gives @p fallback.
inline QColor colorFromText(const QString& text, const QColor& fallback = {})
{
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color : fallback;
}

} // namespace sorvane
