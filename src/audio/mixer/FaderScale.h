#pragma once

#include "core/Decibels.h"

#include <algorithm>
#include <cmath>

/// The travel of a mixer fader: linear in gain up to unity, then linear in decibels up to +6 dB.
namespace sorvane::fader {

inline constexpr int kUnity = 100;
inline constexpr int kMaximum = 127;
inline constexpr float kStepsPerDbAboveUnity = 4.5f;

inline float toDb(int position)
{
    return position > kUnity ? float(position - kUnity) / kStepsPerDbAboveUnity : gainToDb(float(position) / kUnity);
}

inline int fromDb(float db)
{
    const float position = db > 0.0f ? kUnity + db * kStepsPerDbAboveUnity : kUnity * dbToGain(db);
    return int(std::lround(std::min(position, float(kMaximum))));
}

} // namespace sorvane::fader
