#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// The video scopes as plain functions of a picture. GUI thread only.
namespace sorvane {

enum class ScopeMode { Waveform = 0, Vectorscope = 1, Parade = 2 };

/// A picture reduced to a fixed size, so that a scope costs the same at every output size. Black at first.
class ScopeGrid {
public:
    static constexpr int kColumns = 320;
    static constexpr int kRows = 180;

    struct Sample {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };

    /// Takes the mean of 2×2 RGBA pixels for each sample. No scope depends on the order of the rows.
    void reduce(const uint8_t* pixels, int width, int height, int stride);

    /// Row after row.
    std::span<const Sample> samples() const { return m_samples; }
    std::span<const Sample> row(int index) const { return samples().subspan(size_t(index) * kColumns, kColumns); }

private:
    std::vector<Sample> m_samples{size_t(kColumns) * kRows};
};

inline constexpr QColor kScopeBackground{10, 10, 10};

/// Draws the graticule and the trace over the whole of @p image, which must be in QImage::Format_RGB32.
void renderScope(ScopeMode mode, const ScopeGrid& grid, QImage& image);

} // namespace sorvane
