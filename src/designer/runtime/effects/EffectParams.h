#pragma once

#include "core/Json.h"
#include "designer/model/EffectSpec.h"

#include <QString>

/// The parameters of each kind of effect, with the values that stand in for missing ones. The effects limit them.
namespace sorvane::designer {

struct OpacityParams {
    double alpha = 1;
};

struct ShadowParams {
    double ox = 4;
    double oy = 4;
    double blur = 8;
    QString color = QStringLiteral("#aa000000");
};

struct CropParams {
    double left = 0; ///< The fraction cut from that side.
    double right = 0;
    double top = 0;
    double bottom = 0;
    double feather = 0; ///< Pixels.
};

struct SkewParams {
    double sx = 0;
    double sy = 0;
};

struct MaskParams {
    QString shape = QStringLiteral("ellipse"); ///< Or "rect", "rounded", "linear".
    double radius = 0;
    double softEdge = 0;
    bool invert = false;
    double angle = 0; ///< Degrees, for "linear": 0 runs left to right, 90 top to bottom.
};

struct ReflectionParams {
    double heightRatio = 0.5;
    double fadeStart = 0.5; ///< The fraction of the reflection that is not faded.
};

struct GlowParams {
    double radius = 12;
    QString color = QStringLiteral("#aa00aaff");
};

/// For example `paramsOf<GlowParams>(spec).radius`. json::toObject() is the way back.
template <json::HasFields Params>
Params paramsOf(const EffectSpec& spec)
{
    return json::valueOr<Params>(spec.params);
}

} // namespace sorvane::designer

namespace sorvane::json {

template <>
inline constexpr auto kFields<designer::OpacityParams> = std::tuple{
    Field{"alpha", &designer::OpacityParams::alpha},
};

template <>
inline constexpr auto kFields<designer::ShadowParams> = std::tuple{
    Field{"ox", &designer::ShadowParams::ox},
    Field{"oy", &designer::ShadowParams::oy},
    Field{"blur", &designer::ShadowParams::blur},
    Field{"color", &designer::ShadowParams::color},
};

template <>
inline constexpr auto kFields<designer::CropParams> = std::tuple{
    Field{"left", &designer::CropParams::left},       Field{"right", &designer::CropParams::right},
    Field{"top", &designer::CropParams::top},         Field{"bottom", &designer::CropParams::bottom},
    Field{"feather", &designer::CropParams::feather},
};

template <>
inline constexpr auto kFields<designer::SkewParams> = std::tuple{
    Field{"sx", &designer::SkewParams::sx},
    Field{"sy", &designer::SkewParams::sy},
};

template <>
inline constexpr auto kFields<designer::MaskParams> = std::tuple{
    Field{"shape", &designer::MaskParams::shape},       Field{"radius", &designer::MaskParams::radius},
    Field{"softEdge", &designer::MaskParams::softEdge}, Field{"invert", &designer::MaskParams::invert},
    Field{"angle", &designer::MaskParams::angle},
};

template <>
inline constexpr auto kFields<designer::ReflectionParams> = std::tuple{
    Field{"heightRatio", &designer::ReflectionParams::heightRatio},
    Field{"fadeStart", &designer::ReflectionParams::fadeStart},
};

template <>
inline constexpr auto kFields<designer::GlowParams> = std::tuple{
    Field{"radius", &designer::GlowParams::radius},
    Field{"color", &designer::GlowParams::color},
};

} // namespace sorvane::json
