#pragma once

#include "engine/effects/ChromaKeySettings.h"
#include "sources/AVFrameBundle.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sorvane {

/// The key of ChromaKeyEffect computed on the processor, pixel by pixel, for previews. Any thread.
class SoftwareKeyer {
public:
    using Rgba = std::array<uint8_t, 4>;

    explicit SoftwareKeyer(const ChromaKeySettings& settings);

    /// The keyed pixel at @p column of the stored @p row, with the matte as its straight alpha. The frame's own alpha
    /// is not read, and a key that is switched off gives the pixel opaque.
    Rgba pixel(const AVFrameBundle& frame, int column, int row) const;

    /// The same for @p columns of one stored row, written to @p out; much faster than pixel by pixel.
    void keyRow(const AVFrameBundle& frame, int row, std::span<const int> columns, Rgba* out) const;

private:
    /// keyRow() for the usual colour key, as many columns at a time as the processor takes; gives the columns done.
    size_t keyRowQuickly(const AVFrameBundle& frame, int row, std::span<const int> columns, Rgba* out) const;
    float matte(const AVFrameBundle& frame, int column, int row) const;
    float adjustedMatte(float sum) const;
    void keyAlphas(std::span<const float> red, std::span<const float> green, std::span<const float> blue,
                   std::span<float> alpha) const;
    Rgba finished(std::array<float, 3> color, float alpha) const;

    ChromaKeySettings m_settings;
    std::vector<QPoint> m_taps;
    int m_dominant; ///< The key's strongest channel, which spill suppression lowers.
};

} // namespace sorvane
