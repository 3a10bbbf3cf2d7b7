#include "virtualsets/VirtualSetRenderer.h"

#include "core/Painting.h"
#include "core/ParallelRows.h"
#include "engine/SourceRegistry.h"
#include "sources/FrameImage.h"
#include "virtualsets/VirtualSetGeometry.h"

#include <QTransform>
#include <QtEndian>

#ifdef __x86_64__
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace sorvane {
namespace {

const QRect kFrameRect{QPoint(0, 0), vset::kFrameSize};

thread_local std::vector<SourceId> t_renderStack;

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

/// Fractions from a file may be anything; products of them become pixel indices only once they are in range.
int truncated(double value)
{
    constexpr double kLimit = 1 << 30;
    return int(std::clamp(value, -kLimit, kLimit));
}

/// The output pixels that @p rect touches, from the rounded-out edges, clipped to the frame.
QRect pixelsOf(const QRectF& rect)
{
    const double x0 = std::max(0.0, std::floor(rect.left()));
    const double y0 = std::max(0.0, std::floor(rect.top()));
    const double x1 = std::min(double(kFrameRect.width()), std::ceil(rect.right()));
    const double y1 = std::min(double(kFrameRect.height()), std::ceil(rect.bottom()));
    if (x0 >= x1 || y0 >= y1)
        return {};
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1) - 1, int(y1) - 1));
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
        const float distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        if (distance < threshold)
            return 0;
        if (!spill || g <= r || g <= b)
            return pixel;
        const auto channel = [alpha](float value) { return std::clamp(int(std::lround(value * alpha)), 0, 255); };
        return qRgba(channel(r), channel(std::max(r, b)), channel(b), alpha);
    }
};

/// Premultiplies a row of straight RGBA and keys it, in a form that the compiler vectorises: the same arithmetic
/// as KeyColour::key() after qPremultiply(), without a branch.
[[gnu::always_inline]] inline void keyPixels(const uint8_t* bytes, QRgb* __restrict out, int count,
                                             const KeyColour& key)
{
    const auto* __restrict in = reinterpret_cast<const uint32_t*>(bytes);
    const float red = key.red;
    const float green = key.green;
    const float blue = key.blue;
    const float threshold = key.threshold;
    const int spillOn = key.spill ? 1 : 0;
    for (int x = 0; x < count; ++x) {
        const uint32_t pixel = qFromLittleEndian(in[x]);
        const int alpha = int(pixel >> 24);
        const auto premultiply = [alpha](int channel) {
            const int t = channel * alpha;
            return (t + (t >> 8) + 0x80) >> 8;
        };
        const int pr = premultiply(int(pixel & 0xff));
        const int pg = premultiply(int((pixel >> 8) & 0xff));
        const int pb = premultiply(int((pixel >> 16) & 0xff));
        const float divisor = float(std::max(alpha, 1));
        const float r = float(pr) / divisor;
        const float g = float(pg) / divisor;
        const float b = float(pb) / divisor;
        const float distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        const float a = float(alpha);
        // Never negative, where adding a half rounds correctly; lround would keep the loop from vectorising.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        const auto rounded = [a](float value) { return std::min(int(value * a + 0.5f), 255); };
        // Both results are computed, and one is chosen by masks, so the loop has no branch to vectorise around.
        const uint32_t unspilled = uint32_t(alpha << 24 | rounded(r) << 16 | rounded(std::max(r, b)) << 8 | rounded(b));
        const uint32_t kept = uint32_t(alpha << 24 | pr << 16 | pg << 8 | pb);
        const uint32_t spill = 0u - uint32_t(spillOn & int(g > r) & int(g > b));
        const uint32_t shown = 0u - uint32_t(!(distance < threshold));
        out[x] = ((unspilled & spill) | (kept & ~spill)) & shown;
    }
}

#ifdef __x86_64__
[[gnu::target("avx2")]] void keyPixelsWithAvx2(const uint8_t* in, QRgb* out, int count, const KeyColour& key)
{
    keyPixels(in, out, count, key);
}
#endif

void keyRow(const uint8_t* in, QRgb* out, int count, const KeyColour& key)
{
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2"))
        return keyPixelsWithAvx2(in, out, count, key);
#endif
    keyPixels(in, out, count, key);
}

/// The straight colour of a picture pixel, whichever of the three formats the picture has.
QRgb straightPixel(const uchar* bits, int32_t offset, QImage::Format format)
{
    const uchar* p = bits + offset;
    if (format == QImage::Format_RGBA8888)
        return qRgba(p[0], p[1], p[2], p[3]);
    QRgb pixel;
    std::memcpy(&pixel, p, sizeof pixel);
    return format == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(pixel) : pixel;
}

QRgb blendCovered(QRgb canvas, QRgb picture, int coverage)
{
    const int rest = 255 - coverage;
    const auto mix = [&](int under, int over) { return under * rest / 255 + over * coverage / 255; };
    return qRgba(mix(qRed(canvas), qRed(picture)), mix(qGreen(canvas), qGreen(picture)),
                 mix(qBlue(canvas), qBlue(picture)), coverage + qAlpha(canvas) * rest / 255);
}

/// Each channel of @p x times @p a plus @p y times @p b, over 256, for weights that add up to 256.
inline uint32_t interpolate256(uint32_t x, uint32_t a, uint32_t y, uint32_t b)
{
    uint32_t t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t = (t >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    return (x & 0xff00ff00) | t;
}

/// Each channel of @p x times @p a over 255, rounded.
inline uint32_t byteMul(uint32_t x, uint32_t a)
{
    uint32_t t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

/// Straight RGBA bytes as premultiplied ARGB.
void premultiplyRow(const uint8_t* in, QRgb* out, int count)
{
    for (int x = 0; x < count; ++x, in += 4)
        out[x] = qPremultiply(qRgba(in[0], in[1], in[2], in[3]));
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
    uint32_t blend(int x, uint32_t under) const
    {
        const float across = float(x) + 0.5f;
        const float scale = 1.0f / (dw * across + w);
        const float fx = clampSample((du * across + u) * scale - 0.5f, left, right);
        const float fy = clampSample((dv * across + v) * scale - 0.5f, top, bottom);
        const float x0 = std::floor(fx);
        const float y0 = std::floor(fy);
        const auto dx = uint32_t(int((fx - x0) * 256.0f));
        const auto dy = uint32_t(int((fy - y0) * 256.0f));
        const int column = int(x0);
        const int row = int(y0);
        const int c0 = std::clamp(column, left, right);
        const int c1 = std::clamp(column + 1, left, right);
        const uint32_t* upper = texels + std::clamp(row, top, bottom) * stride;
        const uint32_t* lower = texels + std::clamp(row + 1, top, bottom) * stride;
        const uint32_t above = interpolate256(upper[c0], 256 - dx, upper[c1], dx);
        const uint32_t below = interpolate256(lower[c0], 256 - dx, lower[c1], dx);
        const uint32_t picture = interpolate256(above, 256 - dy, below, dy);
        return picture + byteMul(under, 255 - (picture >> 24));
    }

    /// Held to one texel beyond the crop on either side; NaN goes to the low end, as the vector code's max does.
    static float clampSample(float value, int low, int high)
    {
        return value >= float(low - 1) ? std::min(value, float(high + 1)) : float(low - 1);
    }
};

void blendMappedSpan(const MappedRow& row, uint32_t* line, int first, int end)
{
    for (int x = first; x < end; ++x)
        line[x] = row.blend(x, line[x]);
}

#ifdef __x86_64__
#define SORVANE_AVX2 [[gnu::target("avx2"), gnu::always_inline]] inline

/// interpolate256() for eight pixels, with each weight in both halves of its lane.
SORVANE_AVX2 __m256i interpolate8(__m256i x, __m256i a, __m256i y, __m256i b)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, lowBytes), a),
                                         _mm256_mullo_epi16(_mm256_and_si256(y, lowBytes), b));
    const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(x, 8), lowBytes), a),
                                          _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(y, 8), lowBytes), b));
    return _mm256_or_si256(_mm256_and_si256(high, _mm256_set1_epi32(int(0xff00ff00))), _mm256_srli_epi16(low, 8));
}

/// byteMul() for eight pixels.
SORVANE_AVX2 __m256i multiply8(__m256i x, __m256i a)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    const __m256i rounding = _mm256_set1_epi16(0x80);
    __m256i low = _mm256_mullo_epi16(_mm256_and_si256(x, lowBytes), a);
    low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), rounding), 8);
    __m256i high = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(x, 8), lowBytes), a);
    high = _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), rounding);
    return _mm256_or_si256(_mm256_and_si256(high, _mm256_set1_epi32(int(0xff00ff00))), low);
}

/// A weight below 65536 in both 16-bit halves of its lane.
SORVANE_AVX2 __m256i pairs8(__m256i weight)
{
    return _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
}

SORVANE_AVX2 __m256i within8(__m256i value, __m256i low, __m256i high)
{
    return _mm256_min_epi32(_mm256_max_epi32(value, low), high);
}

/// The same as MappedRow::blend() for eight pixels at once, operation for operation.
[[gnu::target("avx2")]] void blendMappedSpanWithAvx2(const MappedRow& row, uint32_t* line, int first, int end)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 du = _mm256_set1_ps(row.du), dv = _mm256_set1_ps(row.dv), dw = _mm256_set1_ps(row.dw);
    const __m256 u = _mm256_set1_ps(row.u), v = _mm256_set1_ps(row.v), w = _mm256_set1_ps(row.w);
    const __m256 lowX = _mm256_set1_ps(float(row.left - 1)), highX = _mm256_set1_ps(float(row.right + 1));
    const __m256 lowY = _mm256_set1_ps(float(row.top - 1)), highY = _mm256_set1_ps(float(row.bottom + 1));
    const __m256i left = _mm256_set1_epi32(row.left), right = _mm256_set1_epi32(row.right);
    const __m256i top = _mm256_set1_epi32(row.top), bottom = _mm256_set1_epi32(row.bottom);
    const __m256i stride = _mm256_set1_epi32(row.stride);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i opaque = _mm256_set1_epi32(255);
    const auto* texels = reinterpret_cast<const int*>(row.texels);

    int x = first;
    for (; x + 8 <= end; x += 8) {
        const __m256 across = _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), steps)), half);
        const __m256 scale = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(_mm256_mul_ps(dw, across), w));
        __m256 fx = _mm256_sub_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(du, across), u), scale), half);
        __m256 fy = _mm256_sub_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(dv, across), v), scale), half);
        fx = _mm256_min_ps(_mm256_max_ps(fx, lowX), highX);
        fy = _mm256_min_ps(_mm256_max_ps(fy, lowY), highY);
        const __m256 x0 = _mm256_floor_ps(fx);
        const __m256 y0 = _mm256_floor_ps(fy);
        const __m256i dx = pairs8(_mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(fx, x0), _mm256_set1_ps(256.0f))));
        const __m256i dy = pairs8(_mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(fy, y0), _mm256_set1_ps(256.0f))));
        const __m256i column = _mm256_cvttps_epi32(x0);
        const __m256i rowIndex = _mm256_cvttps_epi32(y0);
        const __m256i c0 = within8(column, left, right);
        const __m256i c1 = within8(_mm256_add_epi32(column, one), left, right);
        const __m256i r0 = _mm256_mullo_epi32(within8(rowIndex, top, bottom), stride);
        const __m256i r1 = _mm256_mullo_epi32(within8(_mm256_add_epi32(rowIndex, one), top, bottom), stride);
        const __m256i tl = _mm256_i32gather_epi32(texels, _mm256_add_epi32(r0, c0), 4);
        const __m256i tr = _mm256_i32gather_epi32(texels, _mm256_add_epi32(r0, c1), 4);
        const __m256i bl = _mm256_i32gather_epi32(texels, _mm256_add_epi32(r1, c0), 4);
        const __m256i br = _mm256_i32gather_epi32(texels, _mm256_add_epi32(r1, c1), 4);
        const __m256i restX = _mm256_sub_epi16(full, dx);
        const __m256i above = interpolate8(tl, restX, tr, dx);
        const __m256i below = interpolate8(bl, restX, br, dx);
        const __m256i picture = interpolate8(above, _mm256_sub_epi16(full, dy), below, dy);

        auto* out = reinterpret_cast<__m256i*>(line + x);
        const __m256i under = _mm256_loadu_si256(out);
        const __m256i rest = pairs8(_mm256_sub_epi32(opaque, _mm256_srli_epi32(picture, 24)));
        _mm256_storeu_si256(out, _mm256_add_epi32(picture, multiply8(under, rest)));
    }
    blendMappedSpan(row, line, x, end);
}
#undef SORVANE_AVX2
#endif

void blendMapped(const MappedRow& row, uint32_t* line, int first, int end)
{
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2"))
        return blendMappedSpanWithAvx2(row, line, first, end);
#endif
    blendMappedSpan(row, line, first, end);
}

/// The first and one past the last pixel of row @p y whose centres lie inside the convex quad @p corners.
std::pair<int, int> spanOf(const std::array<QPointF, 4>& corners, int y)
{
    const double centre = y + 0.5;
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    for (size_t i = 0; i < 4; ++i) {
        const QPointF& a = corners[i];
        const QPointF& b = corners[(i + 1) % 4];
        if ((a.y() <= centre) == (b.y() <= centre))
            continue;
        const double x = a.x() + (centre - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        left = std::min(left, x);
        right = std::max(right, x);
    }
    if (!(left < right))
        return {0, 0};
    // A pixel belongs to the layer when its centre does: from the first centre at or right of the left edge to the
    // last one left of the right edge.
    const auto edge = [](double x) { return int(std::clamp(std::ceil(x - 0.5), -1.0, double(kFrameRect.width()))); };
    return {edge(left), edge(right)};
}

} // namespace

RenderStack::RenderStack(SourceId id)
{
    t_renderStack.push_back(id);
}

RenderStack::~RenderStack()
{
    t_renderStack.pop_back();
}

bool RenderStack::contains(SourceId id)
{
    return std::find(t_renderStack.begin(), t_renderStack.end(), id) != t_renderStack.end();
}

void VirtualSetRenderer::applyChromaKey(QImage& image, const VirtualSetLayer& layer)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const KeyColour key(layer);
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels[x] = key.key(pixels[x]);
    }
}

void VirtualSetRenderer::renderLayers(QImage& canvas, const std::vector<VirtualSetLayer>& layers,
                                      const VirtualSetCamera& camera)
{
    if (canvas.size() != vset::kFrameSize || canvas.format() != QImage::Format_ARGB32_Premultiplied)
        canvas = makeCanvas(vset::kFrameSize);
    const std::vector<Picture> pictures = resolveAll(layers);
    placeLayers(layers, pictures, camera);
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    ParallelRows::shared().run(0, canvas.height(), [&](int top, int bottom) {
        std::memset(bits + top * stride, 0, size_t(stride) * size_t(bottom - top));
        drawRows(bits, stride, 0, layers.size(), top, bottom, kFrameRect);
    });
}

QRect VirtualSetRenderer::updateFrame(const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera,
                                      uint64_t layersVersion)
{
    const std::vector<Picture> pictures = resolveAll(layers);
    const bool full = !m_valid || !(camera == m_camera) || layersVersion != m_version;
    const QRect changed = full ? fullRedraw(layers, pictures, camera) : partialRedraw(layers, pictures);
    for (size_t i = 0; i < layers.size(); ++i)
        cache(i).shown = pictures[i];
    m_valid = true;
    m_camera = camera;
    m_version = layersVersion;
    return changed;
}

std::vector<VirtualSetRenderer::Picture> VirtualSetRenderer::resolveAll(const std::vector<VirtualSetLayer>& layers)
{
    if (m_layers.size() < layers.size())
        m_layers.resize(layers.size());
    std::vector<Picture> pictures;
    pictures.reserve(layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
        pictures.push_back(layers[i].visible ? resolve(i, layers[i]) : Picture{});
    return pictures;
}

QRect VirtualSetRenderer::fullRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                                     const VirtualSetCamera& camera)
{
    if (m_canvas.size() != vset::kFrameSize || m_canvas.format() != QImage::Format_ARGB32_Premultiplied)
        m_canvas = makeCanvas(vset::kFrameSize);

    m_firstLive.reset();
    for (size_t i = 0; i < layers.size(); ++i) {
        cache(i).bounds = layers[i].visible ? bounds(layers[i], camera) : QRect();
        if (!m_firstLive && layers[i].visible && isLive(layers[i]))
            m_firstLive = i;
    }
    if (m_firstLive && m_below.size() != m_canvas.size())
        m_below = makeCanvas(vset::kFrameSize);
    placeLayers(layers, pictures, camera);

    const size_t below = m_firstLive.value_or(layers.size());
    uchar* bits = m_canvas.bits();
    uchar* saved = m_firstLive ? m_below.bits() : nullptr;
    const qsizetype stride = m_canvas.bytesPerLine();
    ParallelRows::shared().run(0, m_canvas.height(), [&](int top, int bottom) {
        const size_t bytes = size_t(stride) * size_t(bottom - top);
        std::memset(bits + top * stride, 0, bytes);
        drawRows(bits, stride, 0, below, top, bottom, kFrameRect);
        if (!saved)
            return;
        std::memcpy(saved + top * stride, bits + top * stride, bytes);
        drawRows(bits, stride, below, layers.size(), top, bottom, kFrameRect);
    });
    return kFrameRect;
}

QRect VirtualSetRenderer::partialRedraw(const std::vector<VirtualSetLayer>& layers,
                                        const std::vector<Picture>& pictures)
{
    if (!m_firstLive)
        return {};
    QRect area;
    for (size_t i = *m_firstLive; i < layers.size(); ++i) {
        if (layers[i].visible && isLive(layers[i]) && !(pictures[i] == cache(i).shown))
            area |= cache(i).bounds;
    }
    area &= kFrameRect;
    if (area.isEmpty())
        return {};

    // Layers below the first live window keep their placement from the last full redraw; only those above it are
    // drawn again, with the pictures of this frame.
    for (size_t i = *m_firstLive; i < layers.size(); ++i)
        cache(i).placement = layers[i].visible ? place(i, layers[i], pictures[i], m_camera) : Placement{};
    uchar* bits = m_canvas.bits();
    const uchar* saved = m_below.constBits();
    const qsizetype stride = m_canvas.bytesPerLine();
    const size_t rowBytes = size_t(area.width()) * 4;
    ParallelRows::shared().run(area.top(), area.bottom() + 1, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            std::memcpy(bits + y * stride + area.left() * 4, saved + y * stride + area.left() * 4, rowBytes);
        drawRows(bits, stride, *m_firstLive, layers.size(), top, bottom, area);
    });
    return area;
}

void VirtualSetRenderer::placeLayers(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                                     const VirtualSetCamera& camera)
{
    for (size_t i = 0; i < layers.size(); ++i)
        cache(i).placement = layers[i].visible ? place(i, layers[i], pictures[i], camera) : Placement{};
}

VirtualSetRenderer::Picture VirtualSetRenderer::resolve(size_t index, const VirtualSetLayer& layer)
{
    if (isLive(layer) && m_registry && !RenderStack::contains(layer.boundSourceId)) {
        const std::shared_ptr<ISource> input = m_registry->source(layer.boundSourceId);
        FramePtr frame = input && input->state() == SourceState::Active ? input->acquireFrame() : nullptr;
        if (frame && frame->hasPicture()) {
            Picture picture{.frame = frame, .live = true, .identity = uintptr_t(frame->data.get())};
            if (layer.chromaKeyEnabled) {
                picture.image = picture.texture = prepared(index, layer, frame, true);
            } else {
                picture.image = frameView(*frame);
                // A UV map reads the straight pixels themselves; the other paths blend premultiplied ones.
                if (layer.uvMap.isNull())
                    picture.texture = prepared(index, layer, frame, false);
            }
            return picture;
        }
    }
    const Still& shown = still(index, layer);
    return {.image = shown.premultiplied, .texture = shown.premultiplied, .identity = uintptr_t(shown.key)};
}

const VirtualSetRenderer::Still& VirtualSetRenderer::still(size_t index, const VirtualSetLayer& layer)
{
    Still& still = cache(index).still;
    const qint64 key = layer.image.cacheKey();
    if (still.key != key || still.premultiplied.isNull() != layer.image.isNull()) {
        still.key = key;
        still.premultiplied = layer.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        still.straight = layer.uvMap.isNull() ? QImage() : layer.image.convertToFormat(QImage::Format_ARGB32);
    }
    return still;
}

const QImage& VirtualSetRenderer::prepared(size_t index, const VirtualSetLayer& layer, const FramePtr& frame,
                                           bool keyed)
{
    Prepared& prepared = cache(index).prepared;
    if (prepared.frame == frame && prepared.keyed == keyed &&
        (!keyed || (prepared.color == layer.chromaKeyColor && prepared.tolerance == layer.chromaKeyTolerance &&
                    prepared.spill == layer.chromaKeySpill)))
        return prepared.images[prepared.current];

    prepared.current = 1 - prepared.current;
    QImage& image = prepared.images[prepared.current];
    const QSize size(frame->width, frame->height);
    if (image.size() != size || !image.isDetached())
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    prepared.frame = frame;
    prepared.keyed = keyed;
    prepared.color = layer.chromaKeyColor;
    prepared.tolerance = layer.chromaKeyTolerance;
    prepared.spill = layer.chromaKeySpill;

    // Premultiplies, and keys, in one pass over the frame's rows, which stay bottom first.
    const KeyColour key(layer);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const AVFrameBundle& pixels = *frame;
    ParallelRows::shared().run(0, frame->height, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            auto* out = reinterpret_cast<QRgb*>(bits + y * stride);
            if (keyed)
                keyRow(pixels.row(y), out, pixels.width, key);
            else
                premultiplyRow(pixels.row(y), out, pixels.width);
        }
    });
    return image;
}

VirtualSetRenderer::Placement VirtualSetRenderer::place(size_t index, const VirtualSetLayer& layer,
                                                        const Picture& picture, const VirtualSetCamera& camera)
{
    const QRectF rect = vset::layerRect(layer, camera);
    const bool finiteCrop = std::isfinite(layer.cropX1) && std::isfinite(layer.cropY1) && std::isfinite(layer.cropX2) &&
                            std::isfinite(layer.cropY2);
    if (picture.image.isNull() || !isFinite(rect) || !finiteCrop)
        return {};

    const double width = picture.image.width();
    const double height = picture.image.height();
    const int cropWidth = truncated(width * (double(layer.cropX2) - layer.cropX1));
    const int cropHeight = truncated(height * (double(layer.cropY2) - layer.cropY1));
    if (cropWidth <= 0 || cropHeight <= 0)
        return {};
    const int cropX = truncated(width * layer.cropX1);
    const int cropY = truncated(picture.live ? height * (1.0 - layer.cropY2) : height * layer.cropY1);

    if (!layer.uvMap.isNull()) {
        if (pixelsOf(rect).isEmpty())
            return {};
        // A still is sampled in its own straight colours, a keyed live picture is premultiplied.
        const QImage& image = picture.live ? picture.image : still(index, layer).straight;
        if (image.isNull())
            return {};
        const UvTable& table = uvTable(index, layer, {.image = image, .live = picture.live}, rect);
        return {.path = Placement::Path::UvMap, .bounds = table.area, .table = &table, .sampled = image};
    }

    // The crop rectangle goes onto the layer's corners, top left first; a live picture, stored bottom row first,
    // goes on upside down so that it stands upright.
    std::array<QPointF, 4> corners{rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    if (vset::isTurned(layer, camera)) {
        const std::optional<QPolygonF> quad = vset::projectQuad(rect, layer, camera);
        if (!quad)
            return {};
        corners = {(*quad)[0], (*quad)[1], (*quad)[2], (*quad)[3]};
    }
    if (picture.live)
        corners = {corners[3], corners[2], corners[1], corners[0]};
    const QRectF crop(cropX, cropY, cropWidth, cropHeight);
    QTransform toCanvas;
    if (!QTransform::quadToQuad(QPolygonF(crop).mid(0, 4), QPolygonF({corners[0], corners[1], corners[2], corners[3]}),
                                toCanvas))
        return {};
    bool invertible = false;
    const QTransform toPicture = toCanvas.inverted(&invertible);
    if (!invertible)
        return {};

    Placement placement{.path = Placement::Path::Mapped, .texture = picture.texture, .corners = corners};
    placement.crop = QRect(cropX, cropY, cropWidth, cropHeight) & picture.texture.rect();
    if (placement.crop.isEmpty())
        return {};
    placement.toPicture = {toPicture.m11(), toPicture.m21(), toPicture.m31(), toPicture.m12(), toPicture.m22(),
                           toPicture.m32(), toPicture.m13(), toPicture.m23(), toPicture.m33()};
    placement.bounds = pixelsOf(QPolygonF({corners[0], corners[1], corners[2], corners[3]}).boundingRect());
    return placement;
}

void VirtualSetRenderer::drawRows(uchar* canvas, qsizetype stride, size_t from, size_t to, int top, int bottom,
                                  const QRect& clip) const
{
    for (size_t i = from; i < to; ++i) {
        const Placement& placement = m_layers[i].placement;
        const QRect area = placement.bounds & clip & QRect(0, top, kFrameRect.width(), bottom - top);
        if (placement.path == Placement::Path::None || area.isEmpty())
            continue;
        if (placement.path == Placement::Path::UvMap)
            drawThroughUvMap(canvas, stride, *placement.table, placement.sampled, area);
        else
            drawMapped(canvas, stride, placement, area);
    }
}

void VirtualSetRenderer::drawMapped(uchar* canvas, qsizetype stride, const Placement& placement, const QRect& area)
{
    const QRect& crop = placement.crop;
    const std::array<double, 9>& m = placement.toPicture;
    MappedRow row{.texels = reinterpret_cast<const uint32_t*>(placement.texture.constBits()),
                  .stride = int(placement.texture.bytesPerLine() / 4),
                  .left = crop.left(),
                  .top = crop.top(),
                  .right = crop.right(),
                  .bottom = crop.bottom(),
                  .du = float(m[0]),
                  .dv = float(m[3]),
                  .dw = float(m[6])};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto [first, end] = spanOf(placement.corners, y);
        const double down = y + 0.5;
        row.u = float(m[1] * down + m[2]);
        row.v = float(m[4] * down + m[5]);
        row.w = float(m[7] * down + m[8]);
        blendMapped(row, reinterpret_cast<uint32_t*>(canvas + y * stride), std::max(first, area.left()),
                    std::min(end, area.right() + 1));
    }
}

const VirtualSetRenderer::UvTable& VirtualSetRenderer::uvTable(size_t index, const VirtualSetLayer& layer,
                                                               const Picture& picture, const QRectF& rect)
{
    UvTable& table = cache(index).uv;
    const QImage& image = picture.image;
    if (table.rect == rect && table.mapKey == layer.uvMap.cacheKey() && table.picture == image.size() &&
        table.stride == image.bytesPerLine() && table.live == picture.live && !table.offsets.empty())
        return table;

    table.rect = rect;
    table.mapKey = layer.uvMap.cacheKey();
    table.picture = image.size();
    table.stride = image.bytesPerLine();
    table.live = picture.live;
    table.area = pixelsOf(rect);
    table.offsets.resize(size_t(table.area.width()) * size_t(table.area.height()));
    table.coverage.resize(table.offsets.size());

    const QImage& map = layer.uvMap;
    const int mapWidth = map.width();
    const int mapHeight = map.height();
    const int64_t width = image.width();
    const int64_t height = image.height();
    const bool live = picture.live;
    ParallelRows::shared().run(table.area.top(), table.area.bottom() + 1, [&](int top, int bottom) {
        size_t entry = size_t(top - table.area.top()) * size_t(table.area.width());
        for (int py = top; py < bottom; ++py) {
            const double down = rect.height() > 0 ? (py - rect.top()) / rect.height() : 0;
            const int mapRow = std::clamp(truncated(down * mapHeight), 0, mapHeight - 1);
            const auto* mapLine = reinterpret_cast<const QRgb*>(map.constScanLine(mapRow));
            for (int px = table.area.left(); px <= table.area.right(); ++px, ++entry) {
                const double across = rect.width() > 0 ? (px - rect.left()) / rect.width() : 0;
                const QRgb uv = mapLine[std::clamp(truncated(across * mapWidth), 0, mapWidth - 1)];
                table.coverage[entry] = uint8_t(qAlpha(uv));
                if (qAlpha(uv) == 0) {
                    table.offsets[entry] = -1;
                    continue;
                }
                const int64_t green = live ? 255 - qGreen(uv) : qGreen(uv);
                const int64_t column = std::clamp<int64_t>(qRed(uv) * width / 255, 0, width - 1);
                const int64_t row = std::clamp<int64_t>(green * height / 255, 0, height - 1);
                table.offsets[entry] = int32_t(row * table.stride + column * 4);
            }
        }
    });
    return table;
}

void VirtualSetRenderer::drawThroughUvMap(uchar* canvas, qsizetype stride, const UvTable& table, const QImage& image,
                                          const QRect& area)
{
    const uchar* bits = image.constBits();
    const QImage::Format format = image.format();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(canvas + py * stride);
        size_t entry =
            size_t(py - table.area.top()) * size_t(table.area.width()) + size_t(area.left() - table.area.left());
        for (int px = area.left(); px <= area.right(); ++px, ++entry) {
            const int32_t offset = table.offsets[entry];
            if (offset < 0)
                continue;
            const QRgb pixel = straightPixel(bits, offset, format);
            const int coverage = qAlpha(pixel) * table.coverage[entry] / 255;
            if (coverage > 0)
                line[px] = blendCovered(line[px], pixel, coverage);
        }
    }
}

QRect VirtualSetRenderer::bounds(const VirtualSetLayer& layer, const VirtualSetCamera& camera)
{
    const QRectF rect = vset::layerRect(layer, camera);
    if (!isFinite(rect))
        return {};
    if (!layer.uvMap.isNull() || !vset::isTurned(layer, camera))
        return pixelsOf(rect.adjusted(-1, -1, 1, 1));
    const std::optional<QPolygonF> quad = vset::projectQuad(rect, layer, camera);
    return quad ? pixelsOf(quad->boundingRect().adjusted(-1, -1, 1, 1)) : QRect();
}

VirtualSetRenderer::LayerCache& VirtualSetRenderer::cache(size_t index)
{
    if (m_layers.size() <= index)
        m_layers.resize(index + 1);
    return m_layers[index];
}

} // namespace sorvane
