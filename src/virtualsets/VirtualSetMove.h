#pragma once

#include "core/Time.h"
#include "virtualsets/VirtualSetConfig.h"

namespace sorvane {

/// A move of a virtual set's camera towards a zoom preset: where it began, when, for how long and how far it has come.
/// A value: its owner keeps it under its own lock.
struct VirtualSetMove {
    static constexpr int kDefaultDurationMs = 500;

    /// How far a move has come at a moment, and where it puts the camera.
    struct Point {
        float progress = 1; ///< Raw, not eased.
        VirtualSetCamera camera;
    };

    /// Where the move puts the camera at @p moment, eased in and out on its way from `moveFrom` to @p target, which is
    /// read now so that a preset edited during the move is followed; exactly @p target once the move is over.
    Point at(TimePoint moment, const VirtualSetCamera& target) const;
    bool runs() const { return moveProgress < 1; }

    VirtualSetCamera moveFrom{0, 0, 1, 1, 1, 0, 0, 0};
    TimePoint moveStart;
    int moveDurationMs = kDefaultDurationMs; ///< Of the last timed move; 0 after a jump.
    float moveProgress = 1;                  ///< As of the last step; exactly 1 while no move runs.
};

} // namespace sorvane
