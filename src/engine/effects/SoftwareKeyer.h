#pragma once

#include "engine/effects/ChromaKeySettings.h"
#include "sources/AVFrameBundle.h"

#include <QPoint>

#include <array>
#include <cstdint>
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

private:
    float matte(const AVFrameBundle& frame, int column, int row) const;

    ChromaKeySettings m_settings;
    std::vector<QPoint> m_taps;
};

} // namespace sorvane
