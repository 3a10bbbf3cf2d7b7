/*
 * Applies visual effects to an image in place. Each apply() reads its parameters from the spec,
 * limits those that could do harm, and works on rows of pixels or through QPainter. The row
 * arithmetic scales all four channels alike, so it needs 32-bit premultiplied pixels. Shadow and
 * glow share one routine that lays a blurred silhouette under the image. Skew and reflection
 * replace the image by a larger one, or leave it unchanged when that is refused; the other effects
 * keep its size.
 */
#include "designer/runtime/effects/Effects.h"

#include "core/Colors.h"
#include "core/LogOnce.h"
#include "core/Painting.h"
#include "designer/runtime/effects/Blur.h"
#include "designer/runtime/effects/EffectParams.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <span>

namespace sorvane::designer {
namespace {

constexpr double kWidestSoftEdge = 256;

/// Factors are counted in 256ths.
constexpr uint32_t kWhole = 256;

double fraction(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

/// Truncated, and limited to what could matter to any image.
int wholePixels(double value)
{
    // Limited before the cast, because converting a double outside the range of int is undefined.
    constexpr double kFarthest = 1 << 16;
    return int(std::clamp(value, -kFarthest, kFarthest));
}

std::span<QRgb> pixelRow(QImage& image, int y)
{
    // scanLine() detaches shared data first, so writing to the row does not alter other copies of
    // the image.
    return {reinterpret_cast<QRgb*>(image.scanLine(y)), size_t(image.width())};
}

/// Two channels at a time.
QRgb faded(QRgb pixel, uint32_t factor)
{
    constexpr uint32_t kEvenBytes = 0x00ff00ff;
    // Masking leaves eight free bits above each channel, enough for 255 * 256. Blue and red are
    // multiplied and shifted back; green and alpha are shifted down first, so their products
    // already lie in place. A factor of 128 turns 200 into 100, and 256 changes nothing.
    return (((pixel & kEvenBytes) * factor >> 8) & kEvenBytes) | (((pixel >> 8) & kEvenBytes) * factor & ~kEvenBytes);
}

void fadeRow(std::span<QRgb> row, double strength)
{
    // The strength must lie between 0 and 1, as a factor above 256 would spill into the
    // neighbouring channel.
    const auto factor = uint32_t(strength * kWhole);
    for (QRgb& pixel : row)
        pixel = faded(pixel, factor);
}

/// The larger canvas that an effect needs; null when that is more than may be allocated.
QImage grownCanvas(const char* effect, double width, double height)
{
    // The sizes stay doubles until they pass this test, since a strong skew can ask for more than
    // an int holds.
    if (fitsPixelBudget(width, height))
        return makeCanvas({int(width), int(height)});
    warnOnce("EffectsEngine: {} skipped, its image would be too large", effect);
    return {};
}

/// The silhouette has one colour, so only its alpha needs blurring.
void putSilhouetteUnder(QImage& image, const QString& colorText, int blurRadius, QPoint offset)
{
    const QRgb color = colorFromText(colorText, Qt::black).rgba();
    const auto strength = uint16_t(qAlpha(color));
    QImage silhouette(image.size(), QImage::Format_Alpha8);
    for (int y = 0; y < image.height(); ++y) {
        // The colour's own alpha is worked in here: with 170, an opaque pixel gives 170 * 255 >> 8
        // = 169.
        std::ranges::transform(pixelRow(image, y), silhouette.scanLine(y),
                               [strength](QRgb pixel) { return uint8_t(strength * qAlpha(pixel) >> 8); });
    }
    blurImage(silhouette, blurRadius);

    // The image does not grow, so whatever the offset pushes past its edge is lost. With an offset
    // of (4, 4), pixel (4, 4) takes silhouette pixel (0, 0). An offset larger than the image
    // leaves an empty rectangle, and the loop does not run.
    const QRect covered = image.rect() & image.rect().translated(offset);
    const QRgb opaque = color | 0xff000000;
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        const uint8_t* alphas = silhouette.constScanLine(y - offset.y()) + (covered.left() - offset.x());
        for (QRgb& pixel : pixelRow(image, y).subspan(size_t(covered.left()), size_t(covered.width()))) {
            // The silhouette shows only as far as the pixel above it is transparent. An alpha of
            // 169 under a pixel of alpha 128 gives (169 * 127 + 127) / 255 = 84.
            const uint32_t showing = (*alphas++ * (255 - uint32_t(qAlpha(pixel))) + 127) / 255;
            // Scaling 255 by showing + 1 yields exactly showing, here 84, for a total alpha of
            // 212. As showing is at most 255 minus the pixel's alpha, the plain addition cannot
            // carry into another channel.
            pixel += faded(opaque, showing + 1);
        }
    }
}

void paintMaskShape(QPainter& painter, const QRectF& box, const MaskParams& params)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (params.shape == u"rect") {
        painter.drawRect(box);
    } else if (params.shape == u"rounded") {
        const double radius = std::clamp(params.radius, 0.0, std::min(box.width(), box.height()) / 2);
        painter.drawRoundedRect(box, radius, radius);
    } else if (params.shape == u"linear") {
        const double angle = qDegreesToRadians(params.angle);
        // Half the diagonal, so the gradient spans the box at every angle. At 0 degrees a box of
        // 300 by 400 has a reach of 250: the gradient runs from x = -100 to 400, and the box's
        // sides lie at 0.2 and 0.8 of it.
        const QPointF reach = QPointF(std::cos(angle), std::sin(angle)) * std::hypot(box.width(), box.height()) / 2;
        QLinearGradient gradient(box.center() - reach, box.center() + reach);
        gradient.setStops({{0, Qt::transparent}, {1, Qt::white}});
        painter.fillRect(box, gradient);
    } else {
        // Any unknown shape is drawn as an ellipse too.
        painter.drawEllipse(box);
    }
}

} // namespace

void OpacityFx::apply(QImage& image, const EffectSpec& spec) const
{
    const double alpha = fraction(paramsOf<OpacityParams>(spec).alpha);
    for (int y = 0; y < image.height(); ++y)
        fadeRow(pixelRow(image, y), alpha);
}

void ShadowFx::apply(QImage& image, const EffectSpec& spec) const
{
    const auto params = paramsOf<ShadowParams>(spec);
    putSilhouetteUnder(image, params.color, wholePixels(params.blur), {wholePixels(params.ox), wholePixels(params.oy)});
}

void GlowFx::apply(QImage& image, const EffectSpec& spec) const
{
    const auto params = paramsOf<GlowParams>(spec);
    putSilhouetteUnder(image, params.color, wholePixels(params.radius), {});
}

void CropFx::apply(QImage& image, const EffectSpec& spec) const
{
    const auto params = paramsOf<CropParams>(spec);
    const auto edge = [](double share, int length) { return int(std::lround(share * length)); };
    const int left = edge(fraction(params.left), image.width());
    // The last column that is kept, hence the -1. At a width of 200, a left of 0.1 and a right of
    // 0.25 keep columns 20 to 149.
    const int right = edge(1 - fraction(params.right), image.width()) - 1;
    const int top = edge(fraction(params.top), image.height());
    const int bottom = edge(1 - fraction(params.bottom), image.height()) - 1;
    const double feather = std::clamp(params.feather, 0.0, kWidestSoftEdge);

    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = pixelRow(image, y).data();
        for (int x = 0; x < image.width(); ++x) {
            // The distance to the nearest kept edge: 0 on the edge itself, negative outside.
            const int depth = std::min({x - left, right - x, y - top, bottom - y});
            if (depth < 0) {
                row[x] = 0;
            } else if (depth < feather) {
                const double t = depth / feather;
                // A smooth step from 0 at the edge to 1 at the feather's width. With a feather of
                // 10, depth 5 gives t = 0.5 and a factor of 128. A feather of 0 never gets here,
                // so nothing is divided by zero.
                row[x] = faded(row[x], uint32_t(std::lround((3 - 2 * t) * t * t * kWhole)));
            }
        }
    }
}

void SkewFx::apply(QImage& image, const EffectSpec& spec) const
{
    const auto [sx, sy] = paramsOf<SkewParams>(spec);
    if (sx == 0 && sy == 0)
        return;
    const QPointF shift(sx * image.height(), sy * image.width());
    QImage sheared = grownCanvas("skew", std::ceil(image.width() + std::abs(shift.x())),
                                 std::ceil(image.height() + std::abs(shift.y())));
    if (sheared.isNull())
        return;

    QPainter painter(&sheared);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A negative shear moves the image left or up, out of the canvas, and this brings it back.
    // With sx = -0.5 and a height of 100, it moves 50 pixels right.
    painter.translate(std::max(-shift.x(), 0.0), std::max(-shift.y(), 0.0));
    painter.shear(sx, sy);
    painter.drawImage(0, 0, image);
    painter.end();
    image = sheared;
}

void ReflectionFx::apply(QImage& image, const EffectSpec& spec) const
{
    const auto params = paramsOf<ReflectionParams>(spec);
    const int height = image.height();
    const int rows = int(fraction(params.heightRatio) * height);
    if (rows == 0)
        return;
    QImage reflected = grownCanvas("reflection", image.width(), height + rows);
    if (reflected.isNull())
        return;

    for (int y = 0; y < height; ++y)
        std::ranges::copy(pixelRow(image, y), pixelRow(reflected, y).begin());
    const int unfaded = int(rows * fraction(params.fadeStart));
    for (int i = 0; i < rows; ++i) {
        const std::span<QRgb> row = pixelRow(reflected, height + i);
        // The mirror starts at the bottom row: at a height of 100, row 100 copies row 99 and row
        // 101 copies row 98.
        std::ranges::copy(pixelRow(image, height - 1 - i), row.begin());
        if (i >= unfaded)
            fadeRow(row, 1 - double(i - unfaded) / (rows - unfaded));
    }
    image = reflected;
}

void MaskFx::apply(QImage& image, const EffectSpec& spec) const
{
    const auto params = paramsOf<MaskParams>(spec);
    QImage mask(image.size(), QImage::Format_Alpha8);
    if (mask.isNull())
        return;
    mask.fill(0);
    QPainter painter(&mask);
    paintMaskShape(painter, mask.rect(), params);
    painter.end();
    if (params.softEdge >= 1)
        boxBlurMask(mask, int(std::lround(std::min(params.softEdge, kWidestSoftEdge))));

    painter.begin(&image);
    // DestinationIn keeps the image where the mask is opaque and DestinationOut where it is
    // transparent, so inverting needs no second mask.
    painter.setCompositionMode(params.invert ? QPainter::CompositionMode_DestinationOut
                                             : QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
}

} // namespace sorvane::designer
