/*
 * Packs the key's current settings into the shader's uniform list, built anew at each call so that
 * directly written parameters are picked up.
 */
#include "engine/effects/ChromaKeyEffect.h"

namespace sorvane {

// Flags and the mode go as int, so KeyMode::Luma becomes 1. With antiAliasing off, uAaQuality is 0
// whatever aaQuality holds.
std::vector<ShaderEffect::Uniform> ChromaKeyEffect::uniforms() const
{
    return {
        {"uEnabled", int(enabled)},
        {"uMode", int(mode)},
        {"uInverse", int(inverse)},
        {"uKeyColorR", keyColorR},
        {"uKeyColorG", keyColorG},
        {"uKeyColorB", keyColorB},
        {"uTolerance", tolerance},
        {"uSmoothness", smoothness},
        {"uChromaKeyFilter", int(chromaKeyFilter)},
        {"uSpillSuppress", spillSuppress},
        {"uEdgeFeather", edgeFeather},
        {"uAaQuality", antiAliasing ? aaQuality : 0},
        {"uMaskShrink", maskShrink},
        {"uKeyBite", keyBite},
        {"uLightWrap", lightWrap},
        {"uLumaLow", lumaLow},
        {"uLumaHigh", lumaHigh},
        {"uHueShift", hueShift},
        {"uSaturation", saturation},
        {"uLightness", lightness},
    };
}

} // namespace sorvane
