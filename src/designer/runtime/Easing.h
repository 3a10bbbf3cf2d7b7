#pragma once

#include "designer/model/Storyboard.h"

namespace sorvane::designer {

/// The curve's value at @p progress, which is limited to 0..1. An unknown curve is linear.
double applyEasing(EasingType easing, double progress);

} // namespace sorvane::designer
