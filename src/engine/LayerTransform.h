#pragma once

#include <algorithm>

namespace sorvane {

/// Where and how a layer or an overlay channel is drawn. The defaults fill the frame.
struct LayerTransform {
    float x = 0.0f; ///< The centre, from -1 (left) to 1 (right).
    float y = 0.0f; ///< The centre, from -1 (bottom) to 1 (top).
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f; ///< Degrees.
    float cropTop = 0.0f;  ///< Each crop is a fraction of the source.
    float cropRight = 0.0f;
    float cropBottom = 0.0f;
    float cropLeft = 0.0f;
    float opacity = 1.0f;

    /// Keeps crops and opacity within 0..1, the centre on the frame, the scales above 0 and no larger than the frame,
    /// and the rotation within one turn either way: the ranges of the overlay window's sliders.
    void clamp()
    {
        constexpr float kSmallestScale = 0.0001f;
        constexpr float kOneTurn = 360.0f;
        for (float* fraction : {&cropTop, &cropRight, &cropBottom, &cropLeft, &opacity})
            *fraction = std::clamp(*fraction, 0.0f, 1.0f);
        for (float* centre : {&x, &y})
            *centre = std::clamp(*centre, -1.0f, 1.0f);
        for (float* scale : {&scaleX, &scaleY})
            *scale = std::clamp(*scale, kSmallestScale, 1.0f);
        rotation = std::clamp(rotation, -kOneTurn, kOneTurn);
    }

    bool operator==(const LayerTransform&) const = default;
};

} // namespace sorvane
