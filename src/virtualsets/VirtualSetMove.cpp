/*
 * Computes the camera of a timed move from the clock alone, blending every camera value with an
 * ease in and out.
 */
#include "virtualsets/VirtualSetMove.h"

#include <algorithm>

namespace sorvane {
namespace {

float eased(float t)
{
    // Two parabolas meeting at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
}

VirtualSetCamera interpolated(const VirtualSetCamera& from, const VirtualSetCamera& to, float e)
{
    const auto mix = [e](float a, float b) { return a + (b - a) * e; };
    return {mix(from.x, to.x),
            mix(from.y, to.y),
            mix(from.zoom, to.zoom),
            mix(from.zoomX, to.zoomX),
            mix(from.zoomY, to.zoomY),
            mix(from.rotateX, to.rotateX),
            mix(from.rotateY, to.rotateY),
            mix(from.rotateZ, to.rotateZ)};
}

} // namespace

VirtualSetMove::Point VirtualSetMove::at(TimePoint moment, const VirtualSetCamera& target) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - moveStart).count();
    const float t = std::clamp(float(elapsed) / 1000000.0f / float(moveDurationMs), 0.0f, 1.0f);
    // Progress stays linear and only the camera is eased. At the end the target is returned
    // itself, free of rounding.
    return {t, t >= 1 ? target : interpolated(moveFrom, target, eased(t))};
}

} // namespace sorvane
