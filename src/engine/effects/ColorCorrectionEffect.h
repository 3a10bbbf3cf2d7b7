// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "engine/effects/ShaderEffect.h"

namespace sorvane {

/// Grades a picture. The defaults leave it as it is. Write its parameters directly: they show from the next tick.
/// GUI thread only.
class ColorCorrectionEffect : public ShaderEffect {
public:
    ColorCorrectionEffect() : ShaderEffect("color_correction.frag") {}

    std::string name() const override { return "ColorCorrection"; }

    float brightness = 0.0f; ///< An offset.
    float contrast = 1.0f;   ///< A factor about mid-grey.
    float saturation = 1.0f;
    float hue = 0.0f;   ///< Degrees.
    float gamma = 1.0f; ///< Above 1 brightens the mid-tones.
    float liftR = 0.0f; ///< Lift moves black and leaves white.
    float liftG = 0.0f;
    float liftB = 0.0f;
    float midGammaR = 1.0f; ///< Multiplies the gamma of one channel.
    float midGammaG = 1.0f;
    float midGammaB = 1.0f;
    float gainR = 1.0f;
    float gainG = 1.0f;
    float gainB = 1.0f;

private:
    std::vector<Uniform> uniforms() const override;
};

} // namespace sorvane
