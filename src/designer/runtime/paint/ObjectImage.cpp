/*
 * Draws a single object into an image of its own. renderObjectImage() checks the size, hands 3D
 * text to its own renderer, and gives other objects a fresh canvas, where paintContent() picks the
 * painter by the object's dynamic type. Pictures and tickers use the PaintMemory that the caller
 * may keep from one call to the next.
 */
#include "designer/runtime/paint/ObjectImage.h"

#include "core/Painting.h"
#include "designer/runtime/TimeVariables.h"
#include "designer/runtime/paint/PaintStyle.h"
#include "designer/runtime/paint/QrCodePainter.h"
#include "designer/runtime/paint/Text3D.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>

namespace sorvane::designer {
namespace {

constexpr QMarginsF kTextPadding(8, 4, 8, 4);

// The enum values index these tables, so the order of the tables must follow the enums. A value
// beyond a table gives its first entry, left or top; a negative one becomes huge as size_t and
// ends there too.
int textFlags(const TextStyle& style)
{
    constexpr std::array kHorizontal{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    constexpr std::array kVertical{Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const auto pick = [](const auto& flags, auto choice) {
        return int(flags[size_t(choice) < flags.size() ? size_t(choice) : 0]);
    };
    return pick(kHorizontal, style.textAlign) | pick(kVertical, style.verticalAlign) | Qt::TextWordWrap;
}

/// The pen is centred on the outline, so the outer half of a border falls off the image.
void paintShape(QPainter& painter, const QRectF& box, const DesignerObject& object)
{
    // Text objects come through here as well, for their background and border, and get the
    // rectangle unless their kind says otherwise.
    const TextStyle& style = object.style;
    // A default QBrush has no pattern, so a clear fill paints nothing inside the outline.
    painter.setBrush(style.fillColor.alpha() > 0 ? QBrush(style.fillColor) : QBrush());
    painter.setPen(borderPen(style));
    if (object.kind == ObjectKind::Ellipse)
        painter.drawEllipse(box);
    else if (object.kind == ObjectKind::Triangle)
        painter.drawPolygon(QPolygonF({QPointF(box.center().x(), box.top()), box.bottomLeft(), box.bottomRight()}));
    else if (style.cornerRadius > 0)
        painter.drawRoundedRect(box, style.cornerRadius, style.cornerRadius);
    else
        painter.drawRect(box);
}

void paintMissingPicture(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, QColor(80, 80, 100, 180));
    painter.setPen(QPen(QColor(140, 140, 180), 1, Qt::DashLine));
    // Drawn on the box itself, the line would straddle the edge and lose half its width. One pixel
    // of inset keeps it whole.
    painter.drawRect(box.adjusted(1, 1, -1, -1));

    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, "Image\nnon trouvee");
}

void paintPicture(QPainter& painter, const QRect& box, const ImageObject& object, QPixmap picture)
{
    // No path means nothing to show, so the placeholder is kept for a path that gave no picture.
    if (object.imagePath.isEmpty())
        return;
    if (picture.isNull())
        return paintMissingPicture(painter, box);

    if (object.sizing != ImageSizing::Centered) {
        const auto aspect = object.sizing == ImageSizing::Stretch ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
        picture = picture.scaled(box.size(), aspect, Qt::SmoothTransformation);
    }
    // A centred picture keeps its own size: one 300 wide in a box of 200 starts at -50 and loses
    // 50 on each side. The offsets ignore the box's own corner, so the box must start at the
    // origin, as image.rect() does.
    painter.drawPixmap((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2, picture);
}

// A type without a branch here counts as a shape, and paintShape() then goes by its kind.
void paintContent(QPainter& painter, const QRect& box, const DesignerObject& object, const RenderState* state,
                  PaintMemory& memory)
{
    if (const auto* text = dynamic_cast<const TextObject*>(&object))
        paintText(painter, box, *text);
    else if (const auto* ticker = dynamic_cast<const TickerObject*>(&object))
        paintTicker(painter, box, *ticker, state, memory.tickerLine);
    else if (const auto* image = dynamic_cast<const ImageObject*>(&object))
        paintPicture(painter, box, *image, memory.picture.pictureFor(*image, state));
    else if (const auto* code = dynamic_cast<const QRCodeObject*>(&object))
        paintQrCode(painter, box, *code);
    else
        paintShape(painter, box, object);
}

} // namespace

QImage renderObjectImage(const DesignerObject& object, int width, int height, const RenderState* state,
                         PaintMemory* memory)
{
    // The size is refused before a canvas is allocated. The null image that results is one that
    // EffectsEngine::applyEffects() skips.
    if (!fitsPixelBudget(width, height))
        return {};
    if (const auto* text3d = dynamic_cast<const Text3DObject*>(&object))
        return renderText3D(*text3d, width, height);

    // Stands in when the caller keeps no memory; the picture is then looked up, or the ticker
    // shaped, afresh on each call.
    PaintMemory scratch;
    QImage image = makeCanvas({width, height});
    QPainter painter(&image);
    painter.setRenderHints(kRenderHints);
    paintContent(painter, image.rect(), object, state, memory ? *memory : scratch);
    // The painter must let go of the image before the return hands it over.
    painter.end();
    return image;
}

void paintText(QPainter& painter, const QRectF& box, const TextObject& object)
{
    const TextStyle& style = object.style;
    paintShape(painter, box, object);

    // Variables are expanded before the change of case, so the text they produce is put in
    // capitals too.
    const QString text = expandTimeVariables(object.text);
    painter.setFont(fontFor(style));
    painter.setPen(style.textColor);
    painter.drawText(box - kTextPadding, textFlags(style), style.uppercase ? text.toUpper() : text);
}

void paintTicker(QPainter& painter, const QRectF& box, const TickerObject& object, const RenderState* state,
                 TickerLine& line)
{
    const QFont font = fontFor(object.style);
    const QFontMetricsF metrics(font);
    line.setText(expandTimeVariables(object.text), font);

    // The text enters at the right edge, and again once all of it has left at the left edge.
    const int64_t period = std::max(int64_t(line.advance() + box.width()), int64_t(1));
    // With a box 800 wide and text 1200 wide the period is 2000, so an offset of 2100 counts as
    // 100 and the text starts 100 left of the right edge. The lower bound of 1 prevents a division
    // by zero when text and box are both empty. Without a state the text waits at the right edge.
    const int64_t scrolled = (state ? state->tickerOffset(object.id) : 0) % period;
    // Centres the font's full height: with the centre at 50, ascent 30 and descent 10, the
    // baseline is 60 and the line spans 30 to 70.
    const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;

    // The clip and the pen set below must not leak into what the caller paints next.
    painter.save();
    painter.fillRect(box, object.style.fillColor);
    painter.setClipRect(box.toRect());
    painter.setPen(object.style.textColor);
    line.draw(painter, {box.right() - double(scrolled), baseline}, box);
    painter.restore();
}

} // namespace sorvane::designer
