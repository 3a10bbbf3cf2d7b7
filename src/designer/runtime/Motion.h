#pragma once

#include "designer/model/Storyboard.h"
#include "designer/model/Transform.h"
#include "designer/runtime/RenderState.h"

namespace sorvane::designer {

/// Writes what an animation of any kind but Raw shows of an object that rests at @p base. The timed kinds follow
/// @p value, which is 1 on arrival; the continuous ones follow @p seconds.
void applyMotion(const Transition& transition, const Transform& base, double value, double seconds,
                 PropertyOverrides& overrides);

} // namespace sorvane::designer
