/*
 * Defines the number that identifies a source, with 0 meaning none.
 */
#pragma once

#include <cstdint>

namespace sorvane {

using SourceId = uint32_t;

inline constexpr SourceId kNoSource = 0;

} // namespace sorvane
