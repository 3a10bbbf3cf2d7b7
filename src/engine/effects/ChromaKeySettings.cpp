/*
 * Fills in ready-made keys, each replacing the whole struct so that nothing of an earlier setup
 * survives.
 */
#include "engine/effects/ChromaKeySettings.h"

namespace sorvane {

// Members not named here return to their in-class defaults: mode to Color, inverse to false,
// aaQuality to 1.
void ChromaKeySettings::presetGreen()
{
    *this = {.enabled = true,
             .keyColorR = 0.1f,
             .keyColorG = 0.85f,
             .keyColorB = 0.1f,
             .tolerance = 0.3f,
             .smoothness = 0.12f,
             .spillSuppress = 0.55f,
             .edgeFeather = 1.0f,
             .lightWrap = 0.2f};
}

void ChromaKeySettings::presetBlue()
{
    // Must come first, as it overwrites everything. Red 0.1, edge feather 1.0 and light wrap 0.2
    // are kept from green.
    presetGreen();
    keyColorG = 0.2f;
    keyColorB = 0.85f;
    tolerance = 0.32f;
    smoothness = 0.14f;
    spillSuppress = 0.6f;
}

void ChromaKeySettings::presetGreenSoft()
{
    *this = {.enabled = true,
             .keyColorR = 0.05f,
             .keyColorG = 0.8f,
             .keyColorB = 0.05f,
             .tolerance = 0.45f,
             .smoothness = 0.2f,
             .spillSuppress = 0.75f,
             .edgeFeather = 1.5f,
             .aaQuality = 2,
             .maskShrink = -0.5f,
             .keyBite = 0.05f,
             .lightWrap = 0.3f,
             .lumaLow = 0.05f,
             .lumaHigh = 0.95f,
             .saturation = 1.05f,
             .lightness = 0.02f};
}

} // namespace sorvane
