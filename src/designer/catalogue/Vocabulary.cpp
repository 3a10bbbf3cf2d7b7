#include "designer/catalogue/Vocabulary.h"

namespace sorvane::designer::vocabulary {
namespace {

template <typename Object>
std::unique_ptr<Object> shape(const QRectF& box, const QColor& fill, const Border& border = {})
{
    auto object = std::make_unique<Object>();
    object->transform.setRect(box);
    object->style.fillColor = fill;
    object->style.borderColor = border.color;
    object->style.borderWidth = border.width;
    return object;
}

template <typename Object>
std::unique_ptr<Object> lettered(const QString& text, const QRectF& box, const QColor& color,
                                 const Lettering& lettering)
{
    auto object = shape<Object>(box, kClear);
    object->text = text;
    object->style.textColor = color;
    lettering.applyTo(object->style);
    return object;
}

} // namespace

void Lettering::applyTo(TextStyle& style) const
{
    style.fontFamily = m_family;
    style.fontSize = m_size;
    style.bold = m_bold;
    style.italic = m_italic;
    style.uppercase = m_uppercase;
    style.autoShrink = m_autoShrink;
    style.textAlign = m_align;
    style.verticalAlign = m_verticalAlign;
}

ObjectPtr rect(const QRectF& box, const QColor& fill, int radius, const Border& border)
{
    auto object = shape<RectObject>(box, fill, border);
    object->style.cornerRadius = radius;
    return object;
}

ObjectPtr ellipse(const QRectF& box, const QColor& fill, const Border& border)
{
    return shape<EllipseObject>(box, fill, border);
}

ObjectPtr triangle(const QRectF& box, const QColor& fill)
{
    return shape<TriangleObject>(box, fill);
}

ObjectPtr label(const QString& text, const QRectF& box, const QColor& color, const Lettering& lettering)
{
    return lettered<TextObject>(text, box, color, lettering);
}

ObjectPtr ticker(const QString& text, const QRectF& box, const QColor& color, const Lettering& lettering, int speed)
{
    auto object = lettered<TickerObject>(text, box, color, lettering);
    object->scrollSpeed = speed;
    return object;
}

Transition& animate(DesignerTemplate& document, int objectId, AnimationKind kind, Timing timing, EasingType easing,
                    StoryboardKind storyboard)
{
    Transition& transition = document.storyboard(storyboard)->transitions.emplace_back();
    transition.targetObjectId = objectId;
    transition.kind = kind;
    transition.duration = timing.duration;
    transition.delay = timing.delay;
    transition.easing = easing;
    return transition;
}

void addFade(DesignerTemplate& document, int objectId, Timing timing)
{
    animate(document, objectId, AnimationKind::Fade, timing, EasingType::EaseOut);
}

void addFly(DesignerTemplate& document, int objectId, Direction8 direction, double distance, Timing timing)
{
    Transition& transition = animate(document, objectId, AnimationKind::Fly, timing, EasingType::CubicOut);
    transition.direction = direction;
    transition.distance = distance;
}

void addReveal(DesignerTemplate& document, int objectId, Direction8 direction, Timing timing, EasingType easing)
{
    animate(document, objectId, AnimationKind::Reveal, timing, easing).direction = direction;
}

} // namespace sorvane::designer::vocabulary
