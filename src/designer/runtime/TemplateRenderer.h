#pragma once

#include "designer/model/DesignerTemplate.h"
#include "designer/runtime/ObjectCache.h"
#include "designer/runtime/RenderState.h"
#include "designer/runtime/Sprite.h"

#include <QImage>
#include <QPainter>

#include <vector>

/// Turns templates and objects into pixels. Without a render state they show as authored; without a cache they are
/// painted from scratch. Whatever is too large for the pixel budget is skipped, with a warning. GUI thread only.
namespace sorvane::designer {

/// Paints the whole template. An @p image of another size is replaced by a premultiplied one of the canvas size,
/// or by a null one when there can be no such image.
void renderTemplate(QImage& image, const DesignerTemplate& document, const RenderState* state = nullptr,
                    ObjectCache* cache = nullptr);

/// Paints one object in canvas coordinates.
void paintObject(QPainter& painter, const DesignerObject& object, const RenderState* state = nullptr,
                 ObjectCache* cache = nullptr);

/// Paints one object with the corner of its box at the origin, for a graphics item that places itself.
void paintItem(QPainter& painter, const DesignerObject& object, const RenderState* state = nullptr,
               ObjectCache* cache = nullptr);

/// Draws a finished object image at the origin, with the object's compositing mode, and its flips or cube.
void drawObjectImage(QPainter& painter, const QImage& image, QSize box, const DesignerObject& object, double opacity);

/// The object's transform with its animated values. An animated position moves the box and keeps its size.
Transform effectiveTransform(const DesignerObject& object, const RenderState* state);

/// The animated opacity, or else the product of the object's opacity effects. Not limited to 0..1.
double effectiveOpacity(const DesignerObject& object, const RenderState* state);

/// Whether the template's canvas may be allocated. Warns once of one that is too large.
bool hasUsableCanvas(const DesignerTemplate& document);

/// What the canvas holds before anything is drawn on it.
QColor canvasColor(const DesignerTemplate& document);

/// Everything that renderTemplate() draws, bottom first, in canvas coordinates.
std::vector<Sprite> templateSprites(const DesignerTemplate& document, const RenderState* state, ObjectCache* cache);

} // namespace sorvane::designer
