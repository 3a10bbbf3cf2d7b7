#pragma once

#include "designer/model/Objects.h"
#include "designer/runtime/RenderState.h"
#include "designer/runtime/paint/PictureLoader.h"
#include "designer/runtime/paint/TickerLine.h"

#include <QImage>
#include <QPainter>

/// Paints one object alone, without its placement and before its effects. GUI thread only.
namespace sorvane::designer {

/// What is worth keeping between two paintings of the same object.
struct PaintMemory {
    PictureLoader picture;
    TickerLine tickerLine;
};

/// A new premultiplied image of the object at this size. @p state and @p memory may be null.
QImage renderObjectImage(const DesignerObject& object, int width, int height, const RenderState* state = nullptr,
                         PaintMemory* memory = nullptr);

void paintText(QPainter& painter, const QRectF& box, const TextObject& object);
void paintTicker(QPainter& painter, const QRectF& box, const TickerObject& object, const RenderState* state,
                 TickerLine& line);

} // namespace sorvane::designer
