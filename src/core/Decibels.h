#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace sorvane {

/// The lowest level that meters and labels show.
inline constexpr float kSilenceDb = -96.0f;

/// Minus infinity gives 0.
inline float dbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

/// The gain of @p db, or nothing when it has none that a float holds: not a number, or louder than about 770 dB.
inline std::optional<float> finiteGain(float db)
{
    const float gain = dbToGain(db);
    return std::isfinite(gain) ? std::optional(gain) : std::nullopt;
}

/// The loudest level that a peer or a script may ask for: sixteen times the amplitude, well past any fader's top.
inline constexpr float kLoudestOutsideDb = 24.0f;

/// Whether a level asked for from outside may be set: a number no louder than kLoudestOutsideDb. Minus infinity,
/// silence, may.
inline bool isOutsideLevel(float db)
{
    return db <= kLoudestOutsideDb;
}

/// Never below @p floorDb, so that silence has a level too.
inline float gainToDb(float gain, float floorDb = kSilenceDb)
{
    return gain > 0.0f ? std::max(20.0f * std::log10(gain), floorDb) : floorDb;
}

} // namespace sorvane
