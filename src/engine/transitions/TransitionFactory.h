#pragma once

#include "engine/transitions/StingerTransition.h"
#include "engine/transitions/Transition.h"

#include <memory>

namespace sorvane {

/// Never empty: a value that names no kind gives a fade.
std::unique_ptr<Transition> makeTransition(TransitionType type, int durationMs, const StingerConfig& stinger = {});

} // namespace sorvane
