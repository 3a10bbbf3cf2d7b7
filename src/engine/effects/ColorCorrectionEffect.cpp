// Only the tests reach this file: nothing in the program uses it yet.
#include "engine/effects/ColorCorrectionEffect.h"

namespace sorvane {

std::vector<ShaderEffect::Uniform> ColorCorrectionEffect::uniforms() const
{
    return {
        {"uBrightness", brightness}, {"uContrast", contrast},   {"uSaturation", saturation}, {"uHue", hue},
        {"uGamma", gamma},           {"uLiftR", liftR},         {"uLiftG", liftG},           {"uLiftB", liftB},
        {"uMidGammaR", midGammaR},   {"uMidGammaG", midGammaG}, {"uMidGammaB", midGammaB},   {"uGainR", gainR},
        {"uGainG", gainG},           {"uGainB", gainB},
    };
}

} // namespace sorvane
