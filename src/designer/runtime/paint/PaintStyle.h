#pragma once

#include "designer/model/TextStyle.h"

#include <QPainter>
#include <QPen>

namespace sorvane::designer {

inline constexpr QPainter::RenderHints kRenderHints =
    QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

inline bool hasBorder(const TextStyle& style)
{
    return style.borderWidth > 0 && style.borderColor.alpha() > 0;
}

/// No pen at all for a style without a border.
inline QPen borderPen(const TextStyle& style)
{
    return hasBorder(style) ? QPen(style.borderColor, style.borderWidth) : QPen(Qt::NoPen);
}

} // namespace sorvane::designer
