#include "designer/runtime/effects/Blur.h"

#include <QTransform>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace sorvane::designer {
namespace {

constexpr int kLargestRadius = 254;

using ColumnFilter = QImage (*)(const QImage& image, int radius);

size_t bytesPerRow(const QImage& image)
{
    return size_t(image.width()) * size_t(image.depth() / 8);
}

/// Row @p y, or the nearest one when that lies outside the image.
const uint8_t* clampedRow(const QImage& image, int y)
{
    return image.constScanLine(std::clamp(y, 0, image.height() - 1));
}

/// A triangle of weights slides down every column. Its sum changes by `slope` at each step, and the slope itself by
/// the three samples at the triangle's corners. Unsigned arithmetic wraps, so a negative slope needs no care.
QImage stackBlurColumns(const QImage& image, int radius)
{
    // A multiplication and a shift stand in for the division by the sum of the weights.
    const auto weights = uint32_t((radius + 1) * (radius + 1));
    const auto shift = uint32_t(8 + std::bit_width(weights));
    const uint32_t multiplier = ((1u << shift) + weights - 1) / weights;

    const size_t count = bytesPerRow(image);
    std::vector<uint32_t> sums(count);
    std::vector<uint32_t> slopes(count);
    uint32_t* __restrict sum = sums.data();
    uint32_t* __restrict slope = slopes.data();
    for (int offset = -radius; offset <= radius + 1; ++offset) {
        const uint8_t* row = clampedRow(image, offset);
        const auto weight = uint32_t(radius + 1 - std::abs(offset));
        const auto sign = uint32_t(offset > 0 ? 1 : -1);
        for (size_t i = 0; i < count; ++i) {
            sum[i] += weight * row[i];
            slope[i] += sign * row[i];
        }
    }

    QImage result(image.size(), image.format());
    for (int y = 0; y < result.height(); ++y) {
        uint8_t* __restrict out = result.scanLine(y);
        const uint8_t* entering = clampedRow(image, y + radius + 2);
        const uint8_t* peak = clampedRow(image, y + 1);
        const uint8_t* leaving = clampedRow(image, y - radius);
        for (size_t i = 0; i < count; ++i) {
            out[i] = uint8_t((sum[i] * multiplier) >> shift);
            sum[i] += slope[i];
            slope[i] += uint32_t(entering[i] - 2 * peak[i] + leaving[i]);
        }
    }
    return result;
}

QImage boxBlurColumns(const QImage& image, int radius)
{
    const size_t count = bytesPerRow(image);
    std::vector<int> sums(count);
    int samples = 0;
    const auto accumulate = [&](int y, int sign) {
        if (y < 0 || y >= image.height())
            return;
        samples += sign;
        const uint8_t* row = image.constScanLine(y);
        for (size_t i = 0; i < count; ++i)
            sums[i] += sign * row[i];
    };
    for (int y = 0; y < radius; ++y)
        accumulate(y, 1);

    QImage result(image.size(), image.format());
    for (int y = 0; y < result.height(); ++y) {
        accumulate(y + radius, 1);
        accumulate(y - radius - 1, -1);
        std::ranges::transform(sums, result.scanLine(y), [samples](int sum) { return uint8_t(sum / samples); });
    }
    return result;
}

/// Filtering down the columns vectorises and filtering along a row does not, so rows are turned into columns.
void filterRowsThenColumns(QImage& image, int radius, ColumnFilter filter)
{
    const QImage turned = filter(image.transformed(QTransform().rotate(90)), radius);
    image = filter(turned.transformed(QTransform().rotate(-90)), radius);
}

} // namespace

void blurImage(QImage& image, int radius)
{
    if (radius < 1 || image.isNull())
        return;
    if (image.format() != QImage::Format_Alpha8)
        image.convertTo(QImage::Format_RGBA8888);
    filterRowsThenColumns(image, std::min(radius, kLargestRadius), stackBlurColumns);
}

void boxBlurMask(QImage& mask, int radius)
{
    filterRowsThenColumns(mask, radius, boxBlurColumns);
}

} // namespace sorvane::designer
