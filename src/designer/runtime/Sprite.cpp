/*
 * Turns a finished object image into the drawings that show it in its box. spritesInBox() makes
 * one flat sprite with its opacity and mode, then either gives it the flips or hands it to
 * cubeFaces() for three skewed copies. The transforms are still in box coordinates, so a caller
 * can append its own placement before draw().
 */
#include "designer/runtime/Sprite.h"

#include <algorithm>

namespace sorvane::designer {
namespace {

QPainter::CompositionMode compositionMode(Compositing compositing)
{
    switch (compositing) {
    case Compositing::Replace:
        return QPainter::CompositionMode_Source;
    case Compositing::Additive:
        return QPainter::CompositionMode_Plus;
    case Compositing::Multiply:
        return QPainter::CompositionMode_Multiply;
    case Compositing::Screen:
        return QPainter::CompositionMode_Screen;
    case Compositing::Difference:
        return QPainter::CompositionMode_Difference;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

std::vector<Sprite> cubeFaces(const Sprite& flat, QSizeF box)
{
    constexpr double kFront = 0.7; // The front face's share of the box.
    constexpr double kDepth = 1 - kFront;
    constexpr double kRightShade = 0.75;
    constexpr double kTopShade = 0.9;

    // Each face lays an area of the image along two edges from a corner, all given as fractions of the box.
    const auto face = [&](QSizeF area, QPointF corner, QPointF across, QPointF down, double shade) {
        // The unit square's x edge becomes across and its y edge becomes down. The product below
        // applies from left to right: image pixels to the unit square, to the face, to the box's
        // size.
        const QTransform unitSquareToFace(across.x(), across.y(), down.x(), down.y(), corner.x(), corner.y());
        Sprite sprite = flat;
        sprite.transform = QTransform::fromScale(1 / area.width(), 1 / area.height()) * unitSquareToFace *
                           QTransform::fromScale(box.width(), box.height());
        // Shading works through opacity: a sprite at 0.8 has its right face drawn at 0.6.
        sprite.opacity *= shade;
        return sprite;
    };
    // The front comes last, so it is drawn over the other two.
    return {face(box, {kFront, 0}, {kDepth, -kDepth}, {0, kFront}, kRightShade),
            face(box, {0, 0}, {kFront, 0}, {kDepth, -kDepth}, kTopShade),
            face(flat.image.size(), {0, 0}, {kFront, 0}, {0, kFront}, 1)};
}

} // namespace

void Sprite::draw(QPainter& painter) const
{
    painter.save();
    painter.setTransform(transform, true);
    painter.setOpacity(opacity);
    painter.setCompositionMode(mode);
    painter.drawImage(0, 0, image);
    painter.restore();
}

bool Sprite::operator==(const Sprite& other) const
{
    return image.cacheKey() == other.image.cacheKey() && transform == other.transform && opacity == other.opacity &&
           mode == other.mode;
}

std::vector<Sprite> spritesInBox(const QImage& image, QSize box, const DesignerObject& object, double opacity)
{
    const TextStyle& style = object.style;
    // Clamped before any shading: an opacity of 1.5 would otherwise give the right face 1.125 and
    // lose its shade.
    Sprite flat{.image = image, .opacity = std::clamp(opacity, 0.0, 1.0), .mode = compositionMode(style.compositing)};
    if (object.transform.geometry == Geometry::Cube)
        return cubeFaces(flat, box);

    // The scale is applied to a point before this shift. In a box 200 wide, a flip takes x = 0 to
    // 200 and x = 200 to 0, so the image stays inside the box.
    flat.transform.translate(style.flipH ? box.width() : 0, style.flipV ? box.height() : 0);
    flat.transform.scale(style.flipH ? -1 : 1, style.flipV ? -1 : 1);
    return {flat};
}

} // namespace sorvane::designer
