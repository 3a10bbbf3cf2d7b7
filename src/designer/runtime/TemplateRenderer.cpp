/*
 * Composes a template by turning each object into placed sprites and drawing them in order. For
 * each one, appendPlacedSprites() works out opacity, transform and pixel size, takes the finished
 * image from the cache, and moves its sprites from box to canvas coordinates. renderTemplate() and
 * paintObject() share that path, while paintItem() leaves out the placement. The render state's
 * overrides enter through effectiveTransform() and effectiveOpacity().
 */
#include "designer/runtime/TemplateRenderer.h"

#include "core/LogOnce.h"
#include "core/Painting.h"
#include "designer/runtime/effects/EffectParams.h"
#include "designer/runtime/paint/PaintStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sorvane::designer {
namespace {

/// The box in whole pixels, at least one each way; nothing when it may not be allocated.
std::optional<QSize> pixelSize(const DesignerObject& object, const Transform& transform)
{
    // A length of 99.9 gives 99, and 0.4 or -5 gives 1. The result stays a double until the budget
    // check has passed, since converting one that is out of int's range is undefined.
    const auto wholePixels = [](double length) { return length < 1 ? 1 : std::trunc(length); };
    const double width = wholePixels(transform.w);
    const double height = wholePixels(transform.h);
    if (fitsPixelBudget(width, height))
        return QSize(int(width), int(height));
    warnOnce("TemplateRenderer: object '{}' (id={}) skipped, its size is too large", object.name, object.id);
    return std::nullopt;
}

QImage finishedImage(const DesignerObject& object, QSize box, const RenderState* state, ObjectCache* cache)
{
    // The temporary cache dies at once, but the returned QImage holds its own share of the pixels.
    return cache ? cache->imageOf(object, box, state) : ObjectCache().imageOf(object, box, state);
}

/// From the box's coordinates to the canvas's; nothing for values that are not finite.
std::optional<QTransform> placement(const Transform& t, QSize box)
{
    // The anchor is taken from the whole-pixel box, so it matches the image that is drawn.
    const QPointF anchor(box.width() * t.ax, box.height() * t.ay);
    // One infinite or NaN term makes the whole sum non-finite, so a single test covers them all.
    if (!std::isfinite(t.x + t.y + t.rotation + t.sx + t.sy + anchor.x() + anchor.y()))
        return std::nullopt;
    // A point goes through these calls from the last to the first: anchor to the origin, scale,
    // rotate, then move out. With a box of 200 by 100, an anchor of 0.5 each way and a position of
    // (10, 20), the anchor point lands on (110, 70) whatever the rotation and scale.
    return QTransform()
        .translate(t.x + anchor.x(), t.y + anchor.y())
        .rotate(t.rotation)
        .scale(t.sx, t.sy)
        .translate(-anchor.x(), -anchor.y());
}

/// The painter works in fixed point, which overflows far from the canvas.
bool isWithinReach(const QRectF& bounds)
{
    constexpr double kReach = 1 << 20;
    // A NaN edge fails the comparison too, so it counts as out of reach.
    return std::ranges::all_of(std::array{bounds.left(), bounds.top(), bounds.right(), bounds.bottom()},
                               [](double edge) { return std::abs(edge) < kReach; });
}

void appendPlacedSprites(std::vector<Sprite>& sprites, const DesignerObject& object, const RenderState* state,
                         ObjectCache* cache)
{
    const double opacity = effectiveOpacity(object, state);
    // Written as a negation so that NaN is turned away along with zero and less. Testing before
    // the image is requested spares painting an object that would not show.
    if (!object.visible || !(opacity > 0))
        return;
    const Transform transform = effectiveTransform(object, state);
    const std::optional<QSize> box = pixelSize(object, transform);
    const std::optional<QTransform> toCanvas = box ? placement(transform, *box) : std::nullopt;
    if (!toCanvas)
        return;
    for (Sprite& sprite : spritesInBox(finishedImage(object, *box, state, cache), *box, object, opacity)) {
        // Appended on the right, so the flip or cube face is applied in the box first and the
        // placement after it.
        sprite.transform *= *toCanvas;
        // A scale of 0 flattens the sprite to nothing and makes its transform non-invertible. Each
        // cube face is tested on its own.
        if (sprite.transform.isInvertible() && isWithinReach(sprite.bounds()))
            sprites.push_back(std::move(sprite));
    }
}

void drawSprites(QPainter& painter, const std::vector<Sprite>& sprites)
{
    for (const Sprite& sprite : sprites)
        sprite.draw(painter);
}

} // namespace

void renderTemplate(QImage& image, const DesignerTemplate& document, const RenderState* state, ObjectCache* cache)
{
    if (!hasUsableCanvas(document)) {
        image = {};
        return;
    }
    if (image.size() != document.meta.canvasSize())
        image = makeCanvas(document.meta.canvasSize());
    // An image of the right size is reused with the last frame still in it, so it has to be filled
    // before drawing.
    image.fill(canvasColor(document));

    QPainter painter(&image);
    painter.setRenderHints(kRenderHints);
    drawSprites(painter, templateSprites(document, state, cache));
}

void paintObject(QPainter& painter, const DesignerObject& object, const RenderState* state, ObjectCache* cache)
{
    std::vector<Sprite> sprites;
    appendPlacedSprites(sprites, object, state, cache);
    drawSprites(painter, sprites);
}

void paintItem(QPainter& painter, const DesignerObject& object, const RenderState* state, ObjectCache* cache)
{
    const double opacity = effectiveOpacity(object, state);
    // Of the transform, only the width and height count here; position, rotation and scale are
    // left to the item.
    if (const std::optional<QSize> box = pixelSize(object, effectiveTransform(object, state)); box && object.visible)
        drawObjectImage(painter, finishedImage(object, *box, state, cache), *box, object, opacity);
}

void drawObjectImage(QPainter& painter, const QImage& image, QSize box, const DesignerObject& object, double opacity)
{
    drawSprites(painter, spritesInBox(image, box, object, opacity));
}

Transform effectiveTransform(const DesignerObject& object, const RenderState* state)
{
    // The anchor and geometry have no override and come from the object as they are.
    Transform t = object.transform;
    if (const PropertyOverrides* animated = state ? state->overridesFor(object.id) : nullptr) {
        t.x = animated->x.value_or(t.x);
        t.y = animated->y.value_or(t.y);
        t.w = animated->w.value_or(t.w);
        t.h = animated->h.value_or(t.h);
        t.rotation = animated->rotation.value_or(t.rotation);
        t.sx = animated->sx.value_or(t.sx);
        t.sy = animated->sy.value_or(t.sy);
    }
    return t;
}

double effectiveOpacity(const DesignerObject& object, const RenderState* state)
{
    // An animated value replaces the effects instead of multiplying them: with an effect of 0.5,
    // an animated 0.8 gives 0.8.
    if (const PropertyOverrides* animated = state ? state->overridesFor(object.id) : nullptr;
        animated && animated->opacity)
        return *animated->opacity;

    double opacity = 1;
    // Enabled effects of 0.5 and 0.4 give 0.2; with none, the object is opaque.
    for (const EffectSpec& effect : object.effects) {
        if (effect.enabled && effect.kind == DesignerEffectKind::Opacity)
            opacity *= paramsOf<OpacityParams>(effect).alpha;
    }
    return opacity;
}

bool hasUsableCanvas(const DesignerTemplate& document)
{
    const QSize size = document.meta.canvasSize();
    if (fitsPixelBudget(size.width(), size.height()))
        return true;
    // An empty canvas is refused without a warning, which speaks only of size.
    if (!size.isEmpty())
        warnOnce("TemplateRenderer: canvas {}x{} skipped, it is too large", size.width(), size.height());
    return false;
}

QColor canvasColor(const DesignerTemplate& document)
{
    return document.meta.transparent ? Qt::transparent : Qt::black;
}

std::vector<Sprite> templateSprites(const DesignerTemplate& document, const RenderState* state, ObjectCache* cache)
{
    std::vector<Sprite> sprites;
    for (const DesignerObject* object : document.visibleObjects())
        appendPlacedSprites(sprites, *object, state, cache);
    return sprites;
}

} // namespace sorvane::designer
