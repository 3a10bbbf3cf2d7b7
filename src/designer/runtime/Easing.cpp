/*
 * Maps an animation's progress to an eased value with closed formulas. applyEasing limits the
 * progress once, so the curve helpers can rely on 0..1. Each curve starts at 0 and ends at 1, but
 * Back and Elastic dip below 0 on the way.
 */
#include "designer/runtime/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane::designer {
namespace {

double easeOut(double x, int power)
{
    return 1 - std::pow(1 - x, power);
}

// Two mirrored halves that meet at 0.5: with power 2, 0.25 gives 0.125 and 0.75 gives 0.875.
double easeInOut(double x, int power)
{
    return x < 0.5 ? std::pow(2 * x, power) / 2 : 1 - std::pow(2 - 2 * x, power) / 2;
}

double back(double x)
{
    constexpr double kOvershoot = 1.70158;
    return x * x * (x + kOvershoot * (x - 1));
}

double elastic(double x)
{
    // At 0 the formula would give about -0.0005 instead of 0.
    if (x == 0 || x == 1)
        return x;
    return -std::exp2(10 * x - 10) * std::sin((10 * x - 10.75) * 2 * std::numbers::pi / 3);
}

/// A fall and three ever smaller rebounds, each a parabola.
double bounce(double x)
{
    // The arcs meet at height 1 where t is 1, 2 and 2.5, so the curve has no jumps.
    const double t = x * 2.75;
    const auto arc = [t](double apex, double height) { return (t - apex) * (t - apex) + height; };
    if (t < 1)
        return arc(0, 0);
    if (t < 2)
        return arc(1.5, 0.75);
    if (t < 2.5)
        return arc(2.25, 0.9375);
    return arc(2.625, 0.984375);
}

} // namespace

double applyEasing(EasingType easing, double progress)
{
    const double x = std::clamp(progress, 0.0, 1.0);
    switch (easing) {
    case EasingType::EaseIn:
        return x * x;
    case EasingType::EaseOut:
        return easeOut(x, 2);
    case EasingType::EaseInOut:
        return easeInOut(x, 2);
    case EasingType::CubicIn:
        return x * x * x;
    case EasingType::CubicOut:
        return easeOut(x, 3);
    case EasingType::CubicInOut:
        return easeInOut(x, 3);
    case EasingType::Back:
        return back(x);
    case EasingType::Elastic:
        return elastic(x);
    case EasingType::Bounce:
        return bounce(x);
    default:
        return x;
    }
}

} // namespace sorvane::designer
