#pragma once

#include "virtualsets/VirtualSetConfig.h"

#include <QImage>
#include <QPointF>
#include <QRgb>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

/// The pixel arithmetic of a virtual set's layers, a row or a pixel at a time: the chroma key, the bilinear blend of a
/// mapped layer and the blend through a UV map. The vector forms give the same pixels as the plain ones. Any thread.
namespace sorvane::vset {

/// How far a straight colour lies from the key colour, each channel from 0 to 1: the sum of the squared differences.
[[gnu::always_inline]] inline float keyDistance(float r, float g, float b, float red, float green, float blue)
{
    return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
}

struct KeyColour {
    float red, green, blue, threshold;
    bool spill;

    explicit KeyColour(const VirtualSetLayer& layer)
        : red(float(layer.chromaKeyColor.redF())),
          green(float(layer.chromaKeyColor.greenF())),
          blue(float(layer.chromaKeyColor.blueF())),
          threshold(layer.chromaKeyTolerance > 0.01f ? 3 * layer.chromaKeyTolerance * layer.chromaKeyTolerance
                                                     : 0.0003f),
          spill(layer.chromaKeySpill)
    {
    }

    /// Either removes a premultiplied pixel or keeps it, with its green spill taken out when asked.
    QRgb key(QRgb pixel) const
    {
        const int alpha = qAlpha(pixel);
        if (alpha == 0)
            return pixel;
        const float r = float(qRed(pixel)) / float(alpha);
        const float g = float(qGreen(pixel)) / float(alpha);
        const float b = float(qBlue(pixel)) / float(alpha);
        if (keyDistance(r, g, b, red, green, blue) < threshold)
            return 0;
        if (!spill || g <= r || g <= b)
            return pixel;
        const auto channel = [alpha](float value) { return std::clamp(int(std::lround(value * alpha)), 0, 255); };
        return qRgba(channel(r), channel(std::max(r, b)), channel(b), alpha);
    }
};

/// Which reds the key removes from an opaque colour, for each blue and green, worked out with the key's own
/// arithmetic. For a given green and blue the distance falls and then rises with the red, so they are one run.
class KeyRanges {
public:
    explicit KeyRanges(const KeyColour& key);

    /// Whether these are the ranges of @p key, whose spill setting does not matter here.
    bool isFor(const KeyColour& key) const
    {
        return key.red == m_red && key.green == m_green && key.blue == m_blue && key.threshold == m_threshold;
    }

    /// The lowest red removed in the low byte and the highest in the high one, at blue times 256 plus green; the
    /// lowest is above the highest where none is.
    const uint16_t* data() const { return m_ranges.data(); }

private:
    float m_red, m_green, m_blue, m_threshold;
    std::vector<uint16_t> m_ranges;
};

/// Premultiplies a row of straight RGBA bytes and keys it with @p key, whose ranges are @p ranges. Returns a run
/// of pixels outside which all are clear, perhaps a few wider than what the key left; both 0 when it left nothing.
std::pair<int, int> keyRow(const uint8_t* in, QRgb* out, int count, const KeyColour& key, const KeyRanges& ranges);

/// Straight RGBA bytes as premultiplied ARGB.
void premultiplyRow(const uint8_t* in, QRgb* out, int count);

/// The straight colour of a picture pixel, whichever of the three formats the picture has.
inline QRgb straightPixel(const uchar* bits, int32_t offset, QImage::Format format)
{
    const uchar* p = bits + offset;
    if (format == QImage::Format_RGBA8888)
        return qRgba(p[0], p[1], p[2], p[3]);
    QRgb pixel;
    std::memcpy(&pixel, p, sizeof pixel);
    return format == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(pixel) : pixel;
}

/// @p picture over @p canvas at @p coverage out of 255.
inline QRgb blendCovered(QRgb canvas, QRgb picture, int coverage)
{
    const int rest = 255 - coverage;
    const auto mix = [&](int under, int over) { return under * rest / 255 + over * coverage / 255; };
    return qRgba(mix(qRed(canvas), qRed(picture)), mix(qGreen(canvas), qGreen(picture)),
                 mix(qBlue(canvas), qBlue(picture)), coverage + qAlpha(canvas) * rest / 255);
}

/// One row of a mapped layer: the picture's crop rectangle, and where each pixel of the row samples it. The sample
/// point of a pixel depends on its own position alone, so a row drawn in parts, or by the vector code or not, gives
/// the same pixels.
struct MappedRow {
    const uint32_t* texels;
    int stride;                   ///< In pixels.
    int left, top, right, bottom; ///< Inclusive: sampling never leaves the crop.
    float du, dv, dw;             ///< Steps of the homogeneous picture point along the row.
    float u, v, w;                ///< The point at the row's left edge, x = 0.

    /// The pixel whose centre is at @p x + 0.5 over the canvas pixel @p under.
    uint32_t blend(int x, uint32_t under) const;

    /// Held to one texel beyond the crop on either side; NaN goes to the low end, as the vector code's max does.
    static float clampSample(float value, int low, int high)
    {
        return value >= float(low - 1) ? std::min(value, float(high + 1)) : float(low - 1);
    }
};

/// The first and one past the last pixel of @p row that is not clear; both 0 when all of them are.
std::pair<int, int> shownSpan(const QRgb* row, int count);

/// Blends the pixels [first, end) of a mapped layer's row into @p line.
void blendMapped(const MappedRow& row, uint32_t* line, int first, int end);

/// The first and one past the last pixel of row @p y whose centres lie inside the convex quad @p corners.
std::pair<int, int> spanOf(const std::array<QPointF, 4>& corners, int y);

} // namespace sorvane::vset
