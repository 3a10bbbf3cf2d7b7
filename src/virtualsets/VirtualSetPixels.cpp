#include "virtualsets/VirtualSetPixels.h"

#include "virtualsets/VirtualSetGeometry.h"

#include <QtEndian>

#ifdef __x86_64__
#include <immintrin.h>
#endif

#include <limits>

namespace sorvane::vset {
namespace {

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
        const float distance = keyDistance(r, g, b, red, green, blue);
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
/// keyPixels() with opaque pixels, whose premultiplied channels are their straight ones, looked up in the ranges.
[[gnu::target("avx2")]] std::pair<int, int> keyPixelsWithAvx2(const uint8_t* in, QRgb* out, int count,
                                                              const KeyColour& key, const KeyRanges& ranges)
{
    // Where anything is left, to the eight pixels.
    int first = count;
    int end = 0;
    const auto left = [&](int from, int to) {
        first = std::min(first, from);
        end = std::max(end, to);
    };
    const __m256i alphaBits = _mm256_set1_epi32(int(0xff000000));
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256i spillOn = _mm256_set1_epi32(key.spill ? -1 : 0);
    const uint16_t* table = ranges.data();
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(pixels, alphaBits), alphaBits)) != -1) {
            keyPixels(in + 4 * x, out + x, 8, key);
            const __m256i keyed = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
            if (!_mm256_testz_si256(keyed, keyed))
                left(x, x + 8);
            continue;
        }
        const __m256i r = _mm256_and_si256(pixels, byte);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte);
        const __m256i b = _mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte);
        // Plain loads, indexed by the green and blue bytes as they lie: faster than a gather.
        const auto at = [&](int i) {
            uint16_t index;
            std::memcpy(&index, in + 4 * (x + i) + 1, sizeof index);
            return int(table[qFromLittleEndian(index)]);
        };
        const __m256i range = _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
        const __m256i lowest = _mm256_and_si256(range, byte);
        const __m256i highest = _mm256_srli_epi32(range, 8);
        const __m256i kept = _mm256_or_si256(_mm256_cmpgt_epi32(lowest, r), _mm256_cmpgt_epi32(r, highest));
        // Spill taken out, the green goes down to the larger of the red and the blue.
        const __m256i spill =
            _mm256_and_si256(spillOn, _mm256_and_si256(_mm256_cmpgt_epi32(g, r), _mm256_cmpgt_epi32(g, b)));
        const __m256i green = _mm256_blendv_epi8(g, _mm256_max_epi32(r, b), spill);
        const __m256i shown = _mm256_or_si256(_mm256_or_si256(alphaBits, _mm256_slli_epi32(r, 16)),
                                              _mm256_or_si256(_mm256_slli_epi32(green, 8), b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_and_si256(kept, shown));
        if (!_mm256_testz_si256(kept, kept))
            left(x, x + 8);
    }
    keyPixels(in + 4 * x, out + x, count - x, key);
    const auto [from, to] = shownSpan(out + x, count - x);
    if (from < to)
        left(x + from, x + to);
    return first < end ? std::pair(first, end) : std::pair(0, 0);
}
#endif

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

/// The texels at @p offsets and one to the right of each, for eight pixels.
SORVANE_AVX2 void neighbours8(const uint32_t* texels, const int32_t* offsets, __m256i& left, __m256i& right)
{
    // Plain loads: they measured faster than the gather instructions.
    const auto pair = [texels](int32_t offset) {
        long long value;
        std::memcpy(&value, texels + offset, sizeof value);
        return value;
    };
    // Pixels 0 1 4 5 and 2 3 6 7, so that the shuffles, which work within each half, put them in order.
    const __m256 first =
        _mm256_castsi256_ps(_mm256_setr_epi64x(pair(offsets[0]), pair(offsets[1]), pair(offsets[4]), pair(offsets[5])));
    const __m256 second =
        _mm256_castsi256_ps(_mm256_setr_epi64x(pair(offsets[2]), pair(offsets[3]), pair(offsets[6]), pair(offsets[7])));
    left = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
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
    const __m256i left = _mm256_set1_epi32(row.left);
    const __m256i top = _mm256_set1_epi32(row.top), bottom = _mm256_set1_epi32(row.bottom);
    const __m256i stride = _mm256_set1_epi32(row.stride);
    const __m256i lastPair = _mm256_set1_epi32(row.right - 1);
    const __m256i whole = _mm256_set1_epi32(256);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i opaque = _mm256_set1_epi32(255);
    const uint32_t* texels = row.texels;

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
        const __m256i column = _mm256_cvttps_epi32(x0);
        const __m256i rowIndex = _mm256_cvttps_epi32(y0);
        // Left and right neighbours come in one 64-bit load. At the crop's edges the pair moves inwards and the
        // weight goes all to the edge texel, which gives what repeating that texel gives.
        const __m256i before = _mm256_cmpgt_epi32(left, column);
        const __m256i beyond = _mm256_cmpgt_epi32(column, lastPair);
        const __m256i fraction = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(fx, x0), _mm256_set1_ps(256.0f)));
        const __m256i dx = pairs8(_mm256_blendv_epi8(_mm256_andnot_si256(before, fraction), whole, beyond));
        const __m256i dy = pairs8(_mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(fy, y0), _mm256_set1_ps(256.0f))));
        const __m256i c0 = within8(column, left, lastPair);
        const __m256i upper = _mm256_add_epi32(_mm256_mullo_epi32(within8(rowIndex, top, bottom), stride), c0);
        __m256i tl, tr, bl, br;
        alignas(32) int32_t offsets[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), upper);
        neighbours8(texels, offsets, tl, tr);
        // Inside the crop the lower texels are a row below the upper ones, at the same offsets.
        const __m256i within =
            _mm256_andnot_si256(_mm256_cmpgt_epi32(top, rowIndex), _mm256_cmpgt_epi32(bottom, rowIndex));
        const bool inside = _mm256_movemask_epi8(within) == -1;
        if (!inside) {
            const __m256i below = within8(_mm256_add_epi32(rowIndex, one), top, bottom);
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                               _mm256_add_epi32(_mm256_mullo_epi32(below, stride), c0));
        }
        neighbours8(inside ? texels + row.stride : texels, offsets, bl, br);
        const __m256i restX = _mm256_sub_epi16(full, dx);
        const __m256i above = interpolate8(tl, restX, tr, dx);
        const __m256i below = interpolate8(bl, restX, br, dx);
        const __m256i picture = interpolate8(above, _mm256_sub_epi16(full, dy), below, dy);

        // Keyed windows are mostly clear and backgrounds opaque: either way the canvas needs no blend.
        if (_mm256_testz_si256(picture, picture))
            continue;
        auto* out = reinterpret_cast<__m256i*>(line + x);
        const __m256i alpha = _mm256_srli_epi32(picture, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque)) == -1) {
            _mm256_storeu_si256(out, picture);
            continue;
        }
        const __m256i under = _mm256_loadu_si256(out);
        const __m256i rest = pairs8(_mm256_sub_epi32(opaque, alpha));
        _mm256_storeu_si256(out, _mm256_add_epi32(picture, multiply8(under, rest)));
    }
    blendMappedSpan(row, line, x, end);
}
#undef SORVANE_AVX2
#endif

} // namespace

uint32_t MappedRow::blend(int x, uint32_t under) const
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

KeyRanges::KeyRanges(const KeyColour& key)
    : m_red(key.red), m_green(key.green), m_blue(key.blue), m_threshold(key.threshold), m_ranges(256 * 256)
{
    // The channels as keyPixels() sees those of an opaque pixel.
    std::array<float, 256> levels;
    for (int c = 0; c < 256; ++c)
        levels[size_t(c)] = float(c) / 255.0f;
    // The red nearest the key's, where the distance is least whatever the green and blue.
    int nearest = 0;
    const auto redTerm = [&](int c) { return (levels[size_t(c)] - m_red) * (levels[size_t(c)] - m_red); };
    for (int c = 1; c < 256; ++c)
        nearest = redTerm(c) < redTerm(nearest) ? c : nearest;

    for (int g = 0; g < 256; ++g) {
        for (int b = 0; b < 256; ++b) {
            const auto removed = [&](int r) {
                return keyDistance(levels[size_t(r)], levels[size_t(g)], levels[size_t(b)], m_red, m_green, m_blue) <
                       m_threshold;
            };
            uint16_t& range = m_ranges[size_t(b << 8 | g)];
            if (!removed(nearest)) {
                range = 1; // from 1 to 0: none
                continue;
            }
            // Removed from the first red below the nearest that is, to the last above it that is.
            int low = 0;
            for (int high = nearest; low < high;) {
                const int middle = (low + high) / 2;
                if (removed(middle))
                    high = middle;
                else
                    low = middle + 1;
            }
            int high = 255;
            for (int from = nearest; from < high;) {
                const int middle = (from + high + 1) / 2;
                if (removed(middle))
                    from = middle;
                else
                    high = middle - 1;
            }
            range = uint16_t(high << 8 | low);
        }
    }
}

std::pair<int, int> keyRow(const uint8_t* in, QRgb* out, int count, const KeyColour& key, const KeyRanges& ranges)
{
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2"))
        return keyPixelsWithAvx2(in, out, count, key, ranges);
#endif
    (void)ranges;
    keyPixels(in, out, count, key);
    return shownSpan(out, count);
}

/// Straight RGBA bytes as premultiplied ARGB.
void premultiplyRow(const uint8_t* in, QRgb* out, int count)
{
    for (int x = 0; x < count; ++x, in += 4)
        out[x] = qPremultiply(qRgba(in[0], in[1], in[2], in[3]));
}

std::pair<int, int> shownSpan(const QRgb* row, int count)
{
    // Eight pixels at a time, in a form that the compiler vectorises: keyed rows are mostly clear.
    const auto clear8 = [row](int x) {
        QRgb any = 0;
        for (int i = 0; i < 8; ++i)
            any |= row[x + i];
        return any == 0;
    };
    int first = 0;
    while (first + 8 <= count && clear8(first))
        first += 8;
    while (first < count && row[first] == 0)
        ++first;
    if (first == count)
        return {0, 0};
    int end = count;
    while (end - 8 >= first && clear8(end - 8))
        end -= 8;
    while (row[end - 1] == 0)
        --end;
    return {first, end};
}

void blendMapped(const MappedRow& row, uint32_t* line, int first, int end)
{
#ifdef __x86_64__
    // A crop one texel wide has no pair of neighbours to load together.
    if (row.right > row.left && __builtin_cpu_supports("avx2"))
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
    const auto edge = [](double x) { return int(std::clamp(std::ceil(x - 0.5), -1.0, double(kFrameSize.width()))); };
    return {edge(left), edge(right)};
}

} // namespace sorvane::vset
