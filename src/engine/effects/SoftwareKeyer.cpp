/*
 * Keys rows of four-byte pixels on the processor and gives each pixel a matte as its alpha. The
 * constructor derives the taps and the dominant channel from the settings, and the const methods
 * only read them. keyRow() offers a row to keyRowQuickly(), which takes whole groups of four
 * columns, and sends what is left through keyAlphas(); pixel() goes through matte() instead. The
 * formulas therefore exist in scalar and SSE2 form, and have to change together so that a pixel's
 * bytes do not depend on the path that took it.
 */
#include "engine/effects/SoftwareKeyer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// shaders/chroma_key.frag takes the same steps: change the two together.

namespace sorvane {
namespace {

using Rgb = std::array<float, 3>;
// The values serve both as byte offsets within a pixel and as indices into Rgb, so their order is
// tied to the frame's byte order.
enum Channel { Red, Green, Blue };

// Keeps the two edges of the colour ramp apart when smoothness is zero, since the ramp divides by
// their distance.
constexpr float kLeastSmoothness = 0.001f;
// Change of the matte for one unit of maskShrink: a value of 2 adds 0.1 to the alpha.
constexpr float kShrinkStep = 0.05f;
constexpr float kSpillGivenBack = 0.35f; ///< To every channel, so that removing spill does not darken.

// Hue is counted in turns, not degrees: green lies at one third and blue at two thirds.
struct Hsl {
    float hue;
    float saturation;
    float lightness;
};

/// The same as std::clamp, but without branches, which the key's loops cannot afford.
float unit(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

[[gnu::always_inline]] inline uint8_t toByte(float value)
{
    // Cuts the fraction off instead of rounding, so 0.5 becomes 127. The vector code has to
    // convert in the same way.
    return uint8_t(unit(value) * 255.0f);
}

/// Each byte divided by 255, looked up rather than divided again for every tap.
const std::array<float, 256>& byteLevels()
{
    // Filled once, even if several threads arrive here first, and only read from then on.
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[size_t(i)] = float(i) / 255.0f;
        return table;
    }();
    return levels;
}

[[gnu::always_inline]] inline Rgb colorOf(const uint8_t* pixel)
{
    const auto& level = byteLevels();
    return {level[pixel[Red]], level[pixel[Green]], level[pixel[Blue]]};
}

Rgb colorAt(const AVFrameBundle& frame, int column, int row)
{
    // A tap beyond the border reads the nearest pixel of the frame: column -1 reads column 0.
    return colorOf(frame.row(std::clamp(row, 0, frame.height - 1)) + std::clamp(column, 0, frame.width - 1) * 4);
}

Rgb keyColor(const ChromaKeySettings& key)
{
    return {key.keyColorR, key.keyColorG, key.keyColorB};
}

std::vector<QPoint> squareOfTaps(int first, int last)
{
    std::vector<QPoint> taps;
    for (int dy = first; dy <= last; ++dy) {
        for (int dx = first; dx <= last; ++dx)
            taps.emplace_back(dx, dy);
    }
    return taps;
}

// Chooses the offsets at which the key is sampled around a pixel. Quality 1 gives a cross of 5
// taps, quality 3 a square of 16 from -2 to 1, and the other cases a square of 9, including a
// feather without anti-aliasing. Each list must hold (0, 0), because the row methods look it up to
// find the pixel's own colour.
std::vector<QPoint> tapsFor(const ChromaKeySettings& key)
{
    const int quality = key.antiAliasing ? key.aaQuality : 0;
    if (quality == 0 && key.edgeFeather <= 0.0f)
        return {{0, 0}};
    if (quality == 1)
        return {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    return squareOfTaps(quality == 3 ? -2 : -1, 1);
}

/// A smooth step, which becomes a hard one when its edges meet or cross.
[[gnu::always_inline]] inline float ramp(float low, float high, float value)
{
    if (low >= high)
        return value >= low ? 1.0f : 0.0f;
    // With edges 0.2 and 0.6, the value 0.3 gives t = 0.25 and a result of about 0.156.
    const float t = unit((value - low) / (high - low));
    return t * t * (3.0f - 2.0f * t);
}

/// Squared distances this much inside a ramp's edges are certainly on that side of it, whatever the rounding.
constexpr float kSureInside = 1.0f - 1e-5f;
constexpr float kSureOutside = 1.0f + 1e-5f;

/// With the weights of BT.709. Inlined into the loops over taps, which spend most of their time here.
[[gnu::always_inline]] inline float keyAlpha(const ChromaKeySettings& key, const Rgb& color)
{
    if (key.mode == KeyMode::Luma)
        return ramp(key.lumaLow, key.lumaHigh, 0.2126f * color[Red] + 0.7152f * color[Green] + 0.0722f * color[Blue]);

    const float red = color[Red] - key.keyColorR;
    const float green = color[Green] - key.keyColorG;
    const float blue = color[Blue] - key.keyColorB;
    // The factors of cb add up to zero, and so do those of cr. A difference that is equal in all
    // three channels therefore cancels out, and only the distance in chroma from the key colour
    // counts.
    const float cb = -0.1146f * red - 0.3854f * green + 0.5f * blue;
    const float cr = 0.5f * red - 0.4542f * green - 0.0458f * blue;
    const float squared = cb * cb + cr * cr;
    // The distance from which a pixel is kept whole. With tolerance 0.3 and smoothness 0.1, a
    // distance of 0.3 gives alpha 0, 0.35 gives 0.5 and 0.4 gives 1.
    const float solid = key.tolerance + std::max(kLeastSmoothness, key.smoothness);
    // Most pixels are plainly keyed or plainly kept, and need neither the root nor the division.
    if (key.tolerance > 0.0f && squared < key.tolerance * key.tolerance * kSureInside)
        return 0.0f;
    // Squaring loses the sign of an edge, so both shortcuts ask for a positive one first.
    // Distances within the small margin around an edge fall through to ramp().
    if (solid > 0.0f && squared > solid * solid * kSureOutside)
        return 1.0f;
    return ramp(key.tolerance, solid, std::sqrt(squared));
}

int dominantChannel(const Rgb& key)
{
    const float strongest = std::ranges::max(key);
    // Ties go to green, then to blue: a key of (0, 1, 1) counts as green, and so does a grey one.
    return key[Green] == strongest ? Green : key[Blue] == strongest ? Blue : Red;
}

/// With the channels known when compiling, the colour stays in registers.
template <int Dominant>
void suppressSpillOf(Rgb& color, float strength)
{
    // Spill is what the dominant channel has above the stronger of the other two. For green at
    // full strength, (0.2, 0.8, 0.3) has 0.5 of it: green drops to 0.3, then every channel gains
    // 0.175, which gives (0.375, 0.475, 0.475). A colour without such an excess keeps its values.
    const float others = std::max(color[(Dominant + 1) % 3], color[(Dominant + 2) % 3]);
    const float amount = strength * std::max(0.0f, color[Dominant] - others);
    color[Dominant] -= amount;
    for (float& channel : color)
        channel = unit(channel + kSpillGivenBack * amount);
}

[[gnu::always_inline]] inline void suppressSpill(Rgb& color, int dominant, float strength)
{
    if (dominant == Green)
        suppressSpillOf<Green>(color, strength);
    else if (dominant == Blue)
        suppressSpillOf<Blue>(color, strength);
    else
        suppressSpillOf<Red>(color, strength);
}

void wrapLight(Rgb& color, const Rgb& key, float alpha, float strength)
{
    // This is 1 at alpha 0.5 and 0 at alpha 0 and 1, so only partly transparent pixels move
    // towards the key colour. Alpha 0.75 gives 0.5, which is squared to 0.25.
    const float edge = 1.0f - 2.0f * std::abs(alpha - 0.5f);
    for (const int channel : {Red, Green, Blue})
        color[channel] += (key[channel] - color[channel]) * (edge * edge * strength);
}

Hsl toHsl(const Rgb& color)
{
    const auto [low, high] = std::ranges::minmax(color);
    const float lightness = (high + low) / 2.0f;
    const float range = high - low;
    // Grey has no hue, and its zero range would be a divisor below. The hue returned here has no
    // effect, since toRgb() gives grey for a saturation of zero.
    if (range == 0.0f)
        return {0.0f, 0.0f, lightness};

    const auto [red, green, blue] = color;
    // Sixths of a turn, starting from the case where blue is strongest. When red is, 6 is added to
    // avoid a negative hue: (1, 0, 0.5) gives -0.5 + 6 = 5.5.
    float sector = (red - green) / range + 4.0f;
    if (red == high)
        sector = (green - blue) / range + (blue > green ? 6.0f : 0.0f);
    else if (green == high)
        sector = (blue - red) / range + 2.0f;
    return {sector / 6.0f, range / (lightness > 0.5f ? 2.0f - high - low : high + low), lightness};
}

Rgb toRgb(const Hsl& color)
{
    const auto [hue, saturation, lightness] = color;
    // Reverses the saturation formula of toHsl(): the product is half the range between the
    // weakest and strongest channel, which lie equally far from the lightness.
    const float high = lightness + saturation * std::min(lightness, 1.0f - lightness);
    const float low = 2.0f * lightness - high;
    const auto channel = [=](float turn) {
        // All three channels follow one curve, a third of a turn apart: it rises during the first
        // sixth, stays high until the third, falls during the fourth and is low for the rest.
        // Subtracting the floor wraps hues below 0 or above 1.
        const float sector = (turn - std::floor(turn)) * 6.0f;
        return std::lerp(low, high, unit(std::min(sector, 4.0f - sector)));
    };
    return {channel(hue + 1.0f / 3.0f), channel(hue), channel(hue - 1.0f / 3.0f)};
}

Rgb adjusted(const Rgb& color, const ChromaKeySettings& key)
{
    // The hue shift is in degrees and may leave the range of one turn, which toRgb() wraps.
    // Saturation and lightness do not wrap and are clamped instead.
    const Hsl hsl = toHsl(color);
    return toRgb(
        {hsl.hue + key.hueShift / 360.0f, unit(hsl.saturation * key.saturation), unit(hsl.lightness + key.lightness)});
}

} // namespace

SoftwareKeyer::SoftwareKeyer(const ChromaKeySettings& settings)
    : m_settings(settings), m_taps(tapsFor(settings)), m_dominant(dominantChannel(keyColor(settings)))
{
    // Spreads the taps without adding any: a feather of 2.3 is rounded up to 3, so the tap (-1, 0)
    // reads three columns to the left. The lower limit of 1 keeps them from collapsing onto the
    // pixel when there is no feather, and (0, 0) stays where it is.
    for (QPoint& tap : m_taps)
        tap *= std::max(1, int(std::ceil(settings.edgeFeather)));
}

// Inline, because the row loop calls it for every pixel.
[[gnu::always_inline]] inline SoftwareKeyer::Rgba SoftwareKeyer::finished(Rgb color, float alpha) const
{
    const ChromaKeySettings& key = m_settings;
    if (key.enabled) {
        // Spill has to be removed before the light wrap, which mixes key colour back in and would
        // otherwise have it taken out again.
        if (key.mode == KeyMode::Color && key.chromaKeyFilter && key.spillSuppress > 0.0f)
            suppressSpill(color, m_dominant, key.spillSuppress);
        if (key.lightWrap > 0.0f)
            wrapLight(color, keyColor(key), alpha, key.lightWrap);
        // Neutral settings skip the trip through HSL, whose rounding could change a byte.
        if (key.hueShift != 0.0f || key.saturation != 1.0f || key.lightness != 0.0f)
            color = adjusted(color, key);
    }
    return {toByte(color[Red]), toByte(color[Green]), toByte(color[Blue]), toByte(alpha)};
}

SoftwareKeyer::Rgba SoftwareKeyer::pixel(const AVFrameBundle& frame, int column, int row) const
{
    const Rgb color = colorAt(frame, column, row);
    return finished(color, m_settings.enabled ? matte(frame, column, row) : 1.0f);
}

size_t SoftwareKeyer::keyRowQuickly(const AVFrameBundle& frame, int row, std::span<const int> columns, Rgba* out) const
{
#if defined(__SSE2__)
    const ChromaKeySettings& key = m_settings;
    const float low = key.tolerance;
    const float high = key.tolerance + std::max(kLeastSmoothness, key.smoothness);
    // Light wrap and the HSL changes exist only in finished(), so a key that uses them is turned
    // down as a whole. A step added there needs either a condition here or a vector form below.
    const bool usual = key.mode == KeyMode::Color && low < high && !(key.lightWrap > 0.0f) && key.hueShift == 0.0f &&
                       key.saturation == 1.0f && key.lightness == 0.0f;
    // Rounded down to whole groups of four: of 11 columns, 8 are done here and 3 are left to
    // keyRow().
    const size_t width = columns.size() / 4 * 4;
    if (!usual || width == 0)
        return 0;

    const size_t tapCount = m_taps.size();
    // Stored tap after tap, with column i of tap k at k * width + i. Since each pixel is fetched
    // on its own, the columns may skip, repeat or run backwards and still load four at a time
    // below.
    const std::unique_ptr<uint32_t[]> words(new uint32_t[width * tapCount]); // Every element is written first.
    const int lastColumn = frame.width - 1;
    for (size_t k = 0; k < tapCount; ++k) {
        const uint8_t* tapRow = frame.row(std::clamp(row + m_taps[k].y(), 0, frame.height - 1));
        const int dx = m_taps[k].x();
        uint32_t* to = words.get() + k * width;
        // memcpy reads the four bytes as one word without requiring the row to be aligned.
        for (size_t i = 0; i < width; ++i)
            std::memcpy(to + i, tapRow + std::clamp(columns[i] + dx, 0, lastColumn) * 4, sizeof(uint32_t));
    }

    // The same single-precision operations in the same order as pixel(), four pixels at a time.
    const auto constant = [](float value) { return _mm_set1_ps(value); };
    const __m128 zero = _mm_setzero_ps(), one = constant(1), levels = constant(255);
    const auto unitV = [&](__m128 value) { return _mm_min_ps(_mm_max_ps(value, zero), one); };
    const __m128i byte = _mm_set1_epi32(0xff);
    // The first byte in memory is the lowest of the word, so red, green and blue need shifts of 0,
    // 8 and 16. Dividing, rather than multiplying by a reciprocal, gives the same floats as
    // byteLevels().
    const auto channel = [&](__m128i pixels, int shift) {
        return _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, shift), byte)), levels);
    };
    const __m128 keyR = constant(key.keyColorR), keyG = constant(key.keyColorG), keyB = constant(key.keyColorB);
    const __m128 lowV = constant(low), rangeV = constant(high - low);
    // These replace the sign tests of the scalar version: no squared distance is below -1 or above
    // infinity, so a shortcut whose edge is not positive never applies.
    const __m128 surelyInside = constant(low > 0.0f ? low * low * kSureInside : -1.0f);
    const __m128 surelyOutside = constant(high > 0.0f ? high * high * kSureOutside : INFINITY);
    const auto keyAlpha = [&](__m128 r, __m128 g, __m128 b) {
        r = _mm_sub_ps(r, keyR);
        g = _mm_sub_ps(g, keyG);
        b = _mm_sub_ps(b, keyB);
        const __m128 cb = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(constant(-0.1146f), r), _mm_mul_ps(constant(0.3854f), g)),
                                     _mm_mul_ps(constant(0.5f), b));
        const __m128 cr = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(constant(0.5f), r), _mm_mul_ps(constant(0.4542f), g)),
                                     _mm_mul_ps(constant(0.0458f), b));
        const __m128 squared = _mm_add_ps(_mm_mul_ps(cb, cb), _mm_mul_ps(cr, cr));
        // As in keyAlpha(): four pixels plainly keyed or plainly kept need neither the root nor the division.
        const __m128 outside = _mm_cmpgt_ps(squared, surelyOutside);
        // All four pixels have to be certain; a single doubtful one sends the group through the
        // full formula. The mask has all bits set for kept pixels, so combining it with 1 gives 1
        // for those and 0 for the keyed ones.
        if (_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(squared, surelyInside), outside)) == 0xf)
            return _mm_and_ps(outside, one);
        // The range is above zero here because `usual` requires low < high.
        const __m128 t = unitV(_mm_div_ps(_mm_sub_ps(_mm_sqrt_ps(squared), lowV), rangeV));
        return _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(constant(3), _mm_mul_ps(constant(2), t)));
    };
    const __m128 taps = constant(float(tapCount)), bite = constant(key.keyBite);
    const __m128 shrink = constant(kShrinkStep * key.maskShrink);
    // Zero stands for a filter that is switched off, so one test in the loop covers the conditions
    // of finished().
    const float spill = key.chromaKeyFilter ? key.spillSuppress : 0.0f;
    const __m128 strength = constant(spill), givenBack = constant(kSpillGivenBack);
    // Which tap is the pixel itself. Its colour goes to the output, while the other taps only
    // contribute to the matte.
    const size_t own = size_t(std::ranges::find(m_taps, QPoint(0, 0)) - m_taps.begin());
    const auto toBytes = [&](__m128 value) { return _mm_cvttps_epi32(_mm_mul_ps(unitV(value), levels)); };

    for (size_t i = 0; i < width; i += 4) {
        __m128 sum = zero;
        __m128 color[3] = {zero, zero, zero};
        for (size_t k = 0; k < tapCount; ++k) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.get() + k * width + i));
            const __m128 r = channel(pixels, 0), g = channel(pixels, 8), b = channel(pixels, 16);
            const __m128 alpha = keyAlpha(r, g, b);
            sum = k == 0 ? alpha : _mm_add_ps(sum, alpha);
            if (k == own) {
                color[Red] = r;
                color[Green] = g;
                color[Blue] = b;
            }
        }
        // The steps of adjustedMatte() in the same order: mean, bite, clamp, inversion, shrink,
        // clamp.
        const __m128 bitten = unitV(_mm_sub_ps(_mm_div_ps(sum, taps), bite));
        const __m128 matte = unitV(_mm_add_ps(key.inverse ? _mm_sub_ps(one, bitten) : bitten, shrink));
        if (spill > 0.0f) {
            const int dominant = m_dominant;
            const __m128 others = _mm_max_ps(color[(dominant + 1) % 3], color[(dominant + 2) % 3]);
            const __m128 amount = _mm_mul_ps(strength, _mm_max_ps(zero, _mm_sub_ps(color[dominant], others)));
            color[dominant] = _mm_sub_ps(color[dominant], amount);
            for (__m128& each : color)
                each = unitV(_mm_add_ps(each, _mm_mul_ps(givenBack, amount)));
        }
        // Red goes into the lowest byte and the matte into the highest, which in memory is the
        // byte order of Rgba.
        const __m128i bytes =
            _mm_or_si128(_mm_or_si128(toBytes(color[Red]), _mm_slli_epi32(toBytes(color[Green]), 8)),
                         _mm_or_si128(_mm_slli_epi32(toBytes(color[Blue]), 16), _mm_slli_epi32(toBytes(matte), 24)));
        // Writes four results at once. An Rgba array promises only byte alignment, hence the
        // unaligned store.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    }
    return width;
#else
    // Leaves every column to the loops of keyRow().
    return 0;
#endif
}

void SoftwareKeyer::keyRow(const AVFrameBundle& frame, int row, std::span<const int> columns, Rgba* out) const
{
    const int lastColumn = frame.width - 1;
    const uint8_t* centre = frame.row(std::clamp(row, 0, frame.height - 1));
    // A key that is switched off needs no taps: the colour passes through with alpha 255.
    if (!m_settings.enabled) {
        for (const int column : columns)
            *out++ = finished(colorOf(centre + std::clamp(column, 0, lastColumn) * 4), 1.0f);
        return;
    }
    const size_t quick = keyRowQuickly(frame, row, columns, out);
    // An empty list of columns ends here too, with zero equal to zero, before anything is
    // allocated.
    if (quick == columns.size())
        return;
    // Columns and output have to advance together: after 8 quick columns, index 0 below means the
    // ninth of both.
    columns = columns.subspan(quick);
    out += quick;

    // Every tap of the row is gathered first, so that the key's arithmetic runs as one plain loop.
    const size_t tapCount = m_taps.size();
    const size_t count = columns.size() * tapCount;
    // One allocation for four planes, three of colour and one of alpha. Separate planes let
    // keyAlphas() load four values of a channel at once.
    const std::unique_ptr<float[]> buffer(new float[4 * count]); // Every element is written before it is read.
    const std::span<float> red(buffer.get(), count);
    const std::span<float> green(buffer.get() + count, count);
    const std::span<float> blue(buffer.get() + 2 * count, count);
    const std::span<float> alpha(buffer.get() + 3 * count, count);
    const auto& level = byteLevels();
    for (size_t k = 0; k < tapCount; ++k) {
        const uint8_t* tapRow = frame.row(std::clamp(row + m_taps[k].y(), 0, frame.height - 1));
        for (size_t i = 0; i < columns.size(); ++i) {
            const uint8_t* pixel = tapRow + std::clamp(columns[i] + m_taps[k].x(), 0, lastColumn) * 4;
            const size_t at = k * columns.size() + i;
            red[at] = level[pixel[Red]];
            green[at] = level[pixel[Green]];
            blue[at] = level[pixel[Blue]];
        }
    }
    keyAlphas(red, green, blue, alpha);

    // Every set of taps holds the pixel itself, whose colour the last steps work on.
    const size_t own = size_t(std::ranges::find(m_taps, QPoint(0, 0)) - m_taps.begin()) * columns.size();
    for (size_t i = 0; i < columns.size(); ++i) {
        // The alphas of one column lie a whole row of columns apart: with 3 columns and 5 taps,
        // column 1 adds up elements 1, 4, 7, 10 and 13.
        float sum = 0.0f;
        for (size_t k = 0; k < tapCount; ++k)
            sum += alpha[k * columns.size() + i];
        *out++ = finished({red[own + i], green[own + i], blue[own + i]}, adjustedMatte(sum));
    }
}

void SoftwareKeyer::keyAlphas(std::span<const float> red, std::span<const float> green, std::span<const float> blue,
                              std::span<float> alpha) const
{
    const ChromaKeySettings& key = m_settings;
    // ramp() without its test for edges that meet or cross. It may be used only after low < high
    // has been checked, as both branches below do.
    const auto smooth = [](float low, float high, float value) {
        const float t = unit((value - low) / (high - low));
        return t * t * (3.0f - 2.0f * t);
    };
    if (key.mode == KeyMode::Luma && key.lumaLow < key.lumaHigh) {
        for (size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = smooth(key.lumaLow, key.lumaHigh, 0.2126f * red[i] + 0.7152f * green[i] + 0.0722f * blue[i]);
        return;
    }
    const float low = key.tolerance;
    const float high = key.tolerance + std::max(kLeastSmoothness, key.smoothness);
    if (key.mode == KeyMode::Color && low < high) {
        size_t i = 0;
#if defined(__SSE2__)
        // Four taps at a time, with the same single-precision operations in the same order as below.
        const auto constant = [](float value) { return _mm_set1_ps(value); };
        const __m128 keyR = constant(key.keyColorR), keyG = constant(key.keyColorG), keyB = constant(key.keyColorB);
        const __m128 lowV = constant(low), rangeV = constant(high - low), zero = _mm_setzero_ps(), one = constant(1);
        // The counter lives outside this block so that the plain loop can finish the remainder: of
        // 10 taps, 8 are done here and 2 there.
        for (; i + 4 <= alpha.size(); i += 4) {
            const __m128 r = _mm_sub_ps(_mm_loadu_ps(&red[i]), keyR);
            const __m128 g = _mm_sub_ps(_mm_loadu_ps(&green[i]), keyG);
            const __m128 b = _mm_sub_ps(_mm_loadu_ps(&blue[i]), keyB);
            const __m128 cb =
                _mm_add_ps(_mm_sub_ps(_mm_mul_ps(constant(-0.1146f), r), _mm_mul_ps(constant(0.3854f), g)),
                           _mm_mul_ps(constant(0.5f), b));
            const __m128 cr = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(constant(0.5f), r), _mm_mul_ps(constant(0.4542f), g)),
                                         _mm_mul_ps(constant(0.0458f), b));
            // Takes the root for every tap, without shortcuts. Clamping t gives the same 0 and 1
            // far from the edges.
            const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(cb, cb), _mm_mul_ps(cr, cr)));
            const __m128 t = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(distance, lowV), rangeV), zero), one);
            _mm_storeu_ps(&alpha[i], _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(constant(3), _mm_mul_ps(constant(2), t))));
        }
#endif
        for (; i < alpha.size(); ++i) {
            const float r = red[i] - key.keyColorR;
            const float g = green[i] - key.keyColorG;
            const float b = blue[i] - key.keyColorB;
            const float cb = -0.1146f * r - 0.3854f * g + 0.5f * b;
            const float cr = 0.5f * r - 0.4542f * g - 0.0458f * b;
            alpha[i] = smooth(low, high, std::sqrt(cb * cb + cr * cr));
        }
        return;
    }
    // Settings unfit for smooth() end up here, such as a luma key with both edges at 0.5, which
    // ramp() turns into a hard step.
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = keyAlpha(key, {red[i], green[i], blue[i]});
}

float SoftwareKeyer::matte(const AVFrameBundle& frame, int column, int row) const
{
    // Each tap is keyed before the mean is taken, so a pixel on an edge gets a share of kept and
    // keyed neighbours, not the alpha of a blended colour.
    float sum = 0.0f;
    for (const QPoint& tap : m_taps)
        sum += keyAlpha(m_settings, colorAt(frame, column + tap.x(), row + tap.y()));
    return adjustedMatte(sum);
}

float SoftwareKeyer::adjustedMatte(float sum) const
{
    // A sum of 4 over 5 taps is 0.8; a bite of 0.1 leaves 0.7, inversion makes it 0.3, and a
    // maskShrink of 1 gives 0.35. The first clamp matters for inversion, where a negative value
    // would become more than 1.
    const float bitten = unit(sum / float(m_taps.size()) - m_settings.keyBite);
    return unit((m_settings.inverse ? 1.0f - bitten : bitten) + kShrinkStep * m_settings.maskShrink);
}

} // namespace sorvane
