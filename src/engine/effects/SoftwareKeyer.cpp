#include "engine/effects/SoftwareKeyer.h"

#include <algorithm>
#include <cmath>

// shaders/chroma_key.frag takes the same steps: change the two together.

namespace sorvane {
namespace {

using Rgb = std::array<float, 3>;
enum Channel { Red, Green, Blue };

constexpr float kLeastSmoothness = 0.001f;
constexpr float kShrinkStep = 0.05f;
constexpr float kSpillGivenBack = 0.35f; ///< To every channel, so that removing spill does not darken.

struct Hsl {
    float hue;
    float saturation;
    float lightness;
};

float unit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

uint8_t toByte(float value)
{
    return uint8_t(unit(value) * 255.0f);
}

Rgb colorAt(const AVFrameBundle& frame, int column, int row)
{
    const uint8_t* pixel = frame.row(std::clamp(row, 0, frame.height - 1)) + std::clamp(column, 0, frame.width - 1) * 4;
    return {pixel[Red] / 255.0f, pixel[Green] / 255.0f, pixel[Blue] / 255.0f};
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
float ramp(float low, float high, float value)
{
    if (low >= high)
        return value >= low ? 1.0f : 0.0f;
    const float t = unit((value - low) / (high - low));
    return t * t * (3.0f - 2.0f * t);
}

/// With the weights of BT.709.
float keyAlpha(const ChromaKeySettings& key, const Rgb& color)
{
    if (key.mode == KeyMode::Luma)
        return ramp(key.lumaLow, key.lumaHigh, 0.2126f * color[Red] + 0.7152f * color[Green] + 0.0722f * color[Blue]);

    const float red = color[Red] - key.keyColorR;
    const float green = color[Green] - key.keyColorG;
    const float blue = color[Blue] - key.keyColorB;
    const float cb = -0.1146f * red - 0.3854f * green + 0.5f * blue;
    const float cr = 0.5f * red - 0.4542f * green - 0.0458f * blue;
    const float solid = key.tolerance + std::max(kLeastSmoothness, key.smoothness);
    return ramp(key.tolerance, solid, std::sqrt(cb * cb + cr * cr));
}

void suppressSpill(Rgb& color, const Rgb& key, float strength)
{
    const float strongest = std::ranges::max(key);
    const int dominant = key[Green] == strongest ? Green : key[Blue] == strongest ? Blue : Red;
    const float others = std::max(color[(dominant + 1) % 3], color[(dominant + 2) % 3]);
    const float amount = strength * std::max(0.0f, color[dominant] - others);
    color[dominant] -= amount;
    for (float& channel : color)
        channel = unit(channel + kSpillGivenBack * amount);
}

void wrapLight(Rgb& color, const Rgb& key, float alpha, float strength)
{
    const float edge = 1.0f - 2.0f * std::abs(alpha - 0.5f);
    for (const int channel : {Red, Green, Blue})
        color[channel] += (key[channel] - color[channel]) * (edge * edge * strength);
}

Hsl toHsl(const Rgb& color)
{
    const auto [low, high] = std::ranges::minmax(color);
    const float lightness = (high + low) / 2.0f;
    const float range = high - low;
    if (range == 0.0f)
        return {0.0f, 0.0f, lightness};

    const auto [red, green, blue] = color;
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
    const float high = lightness + saturation * std::min(lightness, 1.0f - lightness);
    const float low = 2.0f * lightness - high;
    const auto channel = [=](float turn) {
        const float sector = (turn - std::floor(turn)) * 6.0f;
        return std::lerp(low, high, unit(std::min(sector, 4.0f - sector)));
    };
    return {channel(hue + 1.0f / 3.0f), channel(hue), channel(hue - 1.0f / 3.0f)};
}

Rgb adjusted(const Rgb& color, const ChromaKeySettings& key)
{
    const Hsl hsl = toHsl(color);
    return toRgb(
        {hsl.hue + key.hueShift / 360.0f, unit(hsl.saturation * key.saturation), unit(hsl.lightness + key.lightness)});
}

} // namespace

SoftwareKeyer::SoftwareKeyer(const ChromaKeySettings& settings) : m_settings(settings), m_taps(tapsFor(settings))
{
    for (QPoint& tap : m_taps)
        tap *= std::max(1, int(std::ceil(settings.edgeFeather)));
}

SoftwareKeyer::Rgba SoftwareKeyer::pixel(const AVFrameBundle& frame, int column, int row) const
{
    const ChromaKeySettings& key = m_settings;
    Rgb color = colorAt(frame, column, row);
    float alpha = 1.0f;
    if (key.enabled) {
        alpha = matte(frame, column, row);
        if (key.mode == KeyMode::Color && key.chromaKeyFilter && key.spillSuppress > 0.0f)
            suppressSpill(color, keyColor(key), key.spillSuppress);
        if (key.lightWrap > 0.0f)
            wrapLight(color, keyColor(key), alpha, key.lightWrap);
        if (key.hueShift != 0.0f || key.saturation != 1.0f || key.lightness != 0.0f)
            color = adjusted(color, key);
    }
    return {toByte(color[Red]), toByte(color[Green]), toByte(color[Blue]), toByte(alpha)};
}

float SoftwareKeyer::matte(const AVFrameBundle& frame, int column, int row) const
{
    float sum = 0.0f;
    for (const QPoint& tap : m_taps)
        sum += keyAlpha(m_settings, colorAt(frame, column + tap.x(), row + tap.y()));

    const float bitten = unit(sum / float(m_taps.size()) - m_settings.keyBite);
    return unit((m_settings.inverse ? 1.0f - bitten : bitten) + kShrinkStep * m_settings.maskShrink);
}

} // namespace sorvane
