/*
 * Turns one transition at one moment into overrides of an object's properties. Entrance-like kinds
 * follow value, while scrolling, pattern offsets and looped images follow seconds and repeat.
 * applyMotion writes just the members its kind affects and leaves the others as they are, so calls
 * for different transitions can fill the same overrides; where two write the same member, the
 * later one wins.
 */
#include "designer/runtime/Motion.h"

#include "designer/model/AnimationNames.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane::designer {
namespace {

// A diagonal step such as (1, 1) is divided by the square root of 2, so objects travel equally far
// in every direction.
QPointF unitVector(Direction8 direction)
{
    const QPoint step = directionStep(direction);
    return QPointF(step) / (step.manhattanLength() == 2 ? std::numbers::sqrt2 : 1.0);
}

/// How far a continuous kind has travelled; it starts over after each `distance`.
QPointF scrolled(const Transition& transition, double seconds)
{
    // The rate counts distances per second: with distance 200 and rate 0.5, three seconds give
    // 300, which wraps to 100. A distance of 0 must not reach fmod, which would return NaN.
    const double travel = seconds * transition.distance * transition.continuousRate;
    return unitVector(transition.direction) *
           (transition.distance > 0 ? std::fmod(travel, transition.distance) : travel);
}

void setPair(std::optional<double>& x, std::optional<double>& y, QPointF values)
{
    x = values.x();
    y = values.y();
}

/// Along the direction's axis, or along both for a diagonal or no direction.
QPointF expansion(Direction8 direction, double scale)
{
    const QPoint step = directionStep(direction);
    if (step.manhattanLength() != 1)
        return {scale, scale};
    return step.x() != 0 ? QPointF(scale, 1) : QPointF(1, scale);
}

// A diagonal covers one horizontal and one vertical side. Without a direction, revealN is used.
void reveal(Direction8 direction, double covered, PropertyOverrides& overrides)
{
    const QPoint step = directionStep(direction);
    if (step.x() != 0)
        (step.x() > 0 ? overrides.revealE : overrides.revealW) = covered;
    if (step.y() != 0 || step.isNull())
        (step.y() > 0 ? overrides.revealS : overrides.revealN) = covered;
}

// At least 1, because loopedFrame divides by it and the clamp in applyMotion needs an upper limit
// that is not below 0.
double frameCount(const Transition& transition)
{
    return std::max(transition.imageSeqFrameCount, 1);
}

int loopedFrame(const Transition& transition, double seconds)
{
    constexpr double kFramesPerSecond = 30;
    constexpr double kSlowestRate = 0.01;
    // With 24 frames at rate 1, 1.5 seconds give 45, which wraps to frame 21. The lowest rate
    // keeps a zero or negative one from stopping or reversing the loop.
    const double shown = std::floor(seconds * kFramesPerSecond * std::max(transition.continuousRate, kSlowestRate));
    return std::isfinite(shown) ? int(std::fmod(shown, frameCount(transition))) : 0;
}

} // namespace

void applyMotion(const Transition& transition, const Transform& base, double value, double seconds,
                 PropertyOverrides& overrides)
{
    const QPointF place(base.x, base.y);
    // A value outside 0..1 is not limited here, so the scale then goes beyond its two ends.
    const double scale = std::lerp(transition.scaleFrom, transition.scaleTo, value);

    switch (transition.kind) {
    case AnimationKind::Hidden:
        overrides.opacity = 0;
        break;
    case AnimationKind::Fade:
        overrides.opacity = value;
        break;
    case AnimationKind::Fly:
    case AnimationKind::Bounce:
        // Starts a full distance away and ends at the base place: with distance 200, a value of
        // 0.25 leaves 150 to go.
        setPair(overrides.x, overrides.y, place + unitVector(transition.direction) * (1 - value) * transition.distance);
        break;
    case AnimationKind::Scroll:
        setPair(overrides.x, overrides.y, place + scrolled(transition, seconds));
        break;
    case AnimationKind::Rotate:
        // Turns towards the base rotation: from a base of 10 with 90 degrees, it runs from -80 to
        // 10.
        overrides.rotation = base.rotation + (value - 1) * transition.rotationDegrees;
        break;
    case AnimationKind::ZoomFade:
        overrides.opacity = value;
        [[fallthrough]];
    case AnimationKind::Zoom:
        overrides.sx = overrides.sy = scale;
        break;
    case AnimationKind::Expand:
        setPair(overrides.sx, overrides.sy, expansion(transition.direction, scale));
        break;
    case AnimationKind::Reveal:
        reveal(transition.direction, 1 - value, overrides);
        break;
    case AnimationKind::ImageSequence:
        // With 10 frames, 0.55 shows frame 5. A value of 1 would give 10, so it is held at the
        // last index, 9.
        overrides.imageFrame = int(std::clamp(frameCount(transition) * value, 0.0, frameCount(transition) - 1));
        break;
    case AnimationKind::ImageSequenceLoop:
        overrides.imageFrame = loopedFrame(transition, seconds);
        break;
    case AnimationKind::FillOffset:
        // Unlike Scroll, the offsets are counted from zero and not from the object's place.
        setPair(overrides.fillOffsetX, overrides.fillOffsetY, scrolled(transition, seconds));
        break;
    case AnimationKind::StrokeOffset:
        setPair(overrides.strokeOffsetX, overrides.strokeOffsetY, scrolled(transition, seconds));
        break;
    default:
        break;
    }
}

} // namespace sorvane::designer
