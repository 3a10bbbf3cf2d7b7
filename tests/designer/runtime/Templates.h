/*
 * Builds small templates for the tests: an empty canvas first, then objects with a place, then
 * transitions and effects for them. The template owns what is added, and the references returned
 * are for further changes while it lives.
 */
#pragma once

#include "designer/model/DesignerTemplate.h"
#include "designer/model/Objects.h"

#include <memory>

namespace sorvane::designer {

inline std::unique_ptr<DesignerTemplate> makeTemplate(QSize size = {320, 180})
{
    auto document = std::make_unique<DesignerTemplate>();
    document->meta.canvasWidth = size.width();
    document->meta.canvasHeight = size.height();
    return document;
}

template <typename Object>
Object& add(DesignerTemplate& document, const QRectF& box)
{
    auto object = std::make_unique<Object>();
    // Each object gets its own layer, above those added before.
    object->transform.setRect(box);
    return static_cast<Object&>(*document.addObjectAsNewLayer(std::move(object))->object);
}

inline RectObject& addBlock(DesignerTemplate& document, const QRectF& box, const QColor& color)
{
    auto& block = add<RectObject>(document, box);
    block.style.fillColor = color;
    // Square corners, so that pixels at the very edge have the full colour.
    block.style.cornerRadius = 0;
    return block;
}

inline void animate(DesignerTemplate& document, StoryboardKind kind, const DesignerObject& object,
                    Transition transition)
{
    // Set on the copy, so one transition can serve several objects.
    transition.targetObjectId = object.id;
    document.storyboard(kind)->transitions.push_back(transition);
}

inline EffectSpec effect(DesignerEffectKind kind, const QJsonObject& params = {})
{
    return {.kind = kind, .params = params};
}

} // namespace sorvane::designer
