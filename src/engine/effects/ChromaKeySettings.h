#pragma once

namespace sorvane {

enum class KeyMode { Color = 0, Luma = 1 };

/// The parameters of a key. Colours and levels run from 0 to 1.
struct ChromaKeySettings {
    bool enabled = false;
    KeyMode mode = KeyMode::Color;
    bool inverse = false;
    float keyColorR = 0.0f;
    float keyColorG = 1.0f;
    float keyColorB = 0.0f;
    float tolerance = 0.3f;      ///< Colours within this chroma distance of the key vanish.
    float smoothness = 0.1f;     ///< The further distance over which they come back.
    bool chromaKeyFilter = true; ///< Switches spill suppression on.
    float spillSuppress = 0.5f;
    float edgeFeather = 0.0f; ///< Pixels.
    bool antiAliasing = true;
    int aaQuality = 1; ///< 0..3.
    float maskShrink = 0.0f;
    float keyBite = 0.0f;
    float lightWrap = 0.0f;
    float lumaLow = 0.1f;
    float lumaHigh = 0.9f;
    float hueShift = 0.0f;   ///< Degrees.
    float saturation = 1.0f; ///< A factor.
    float lightness = 0.0f;  ///< An offset.

    /// Each of these overwrites every parameter.
    void resetDefaults() { *this = {}; }
    void presetGreen();
    void presetBlue();
    void presetGreenSoft();

    bool operator==(const ChromaKeySettings&) const = default;
};

} // namespace sorvane
