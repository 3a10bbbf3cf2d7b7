/*
 * Numbers the kinds of transition explicitly, so that reordering the list does not change their
 * values.
 */
#pragma once

namespace sorvane {

enum class TransitionType {
    Cut = 0,
    Fade = 1,
    Wipe = 2,
    Slide = 3,
    Zoom = 4,
    Stinger = 5,
    Fly = 6,
    CrossZoom = 7,
    FlyRotate = 8,
    Cube = 9,
    CubeZoom = 10,
    VerticalWipe = 11,
    VerticalSlide = 12,
    Merge = 13,
};

} // namespace sorvane
