#pragma once

#include "designer/model/Storyboard.h"

#include <QPoint>
#include <QString>

#include <span>

/// The names and traits of the animation enumerations, for the player and the editor alike.
namespace sorvane::designer {

/// "Unknown" for a number without an enumerator.
QString animationKindName(AnimationKind kind);

bool animationKindUsesDirection(AnimationKind kind);

/// Whether the kind runs without end.
bool animationKindIsContinuous(AnimationKind kind);

/// "?" for a number without an enumerator.
QString easingName(EasingType easing);

/// The name with its words apart, such as "Ease InOut".
QString easingLabel(EasingType easing);

/// Empty for no direction.
QString directionName(Direction8 direction);

/// The direction's step along each axis, -1, 0 or 1, with y growing downwards.
QPoint directionStep(Direction8 direction);

/// "TransitionIn", "Page 3", or "Storyboard #25" for a number without an enumerator.
QString storyboardName(StoryboardKind kind);

/// Such as "Fly E +200ms 500ms EaseInOut rev".
QString transitionSummary(const Transition& transition);

/// Every value, in the order in which lists offer them.
std::span<const EasingType> allEasings();
std::span<const StoryboardKind> allStoryboardKinds();

} // namespace sorvane::designer
