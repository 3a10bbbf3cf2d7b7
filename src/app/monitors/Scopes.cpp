/*
 * Turns a picture into one of three scope drawings in two steps. ScopeGrid::reduce() brings the
 * picture down to a fixed grid of samples, and renderScope() clears the image and draws the chosen
 * scope from that grid. QPainter draws the lines and labels first; the trace is then written over
 * them as single 32-bit pixels. Waveform and parade share plotLevels(), while the vectorscope
 * places each sample by its colour difference.
 */
#include "app/monitors/Scopes.h"

#include "core/Painting.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace sorvane {
namespace {

using Sample = ScopeGrid::Sample;

constexpr int kBytesPerPixel = 4;
constexpr QColor kGraticule{40, 40, 40};
constexpr QColor kCircles{50, 50, 50};
constexpr QColor kLevelLabels{80, 80, 80};
constexpr QColor kTargetLabels{120, 120, 120};
constexpr QRgb kLumaTrace = qRgb(0, 220, 60);

struct ColorTarget {
    const char* label;
    QColor color;
    float degrees; ///< Counter-clockwise from the +Cb axis.
};

constexpr ColorTarget kColorTargets[] = {
    {"R", {255, 80, 80}, 103},   {"Cy", {80, 255, 255}, 283}, {"B", {100, 100, 255}, 347},
    {"Yl", {255, 255, 80}, 167}, {"G", {80, 255, 80}, 241},   {"Mg", {255, 80, 255}, 61},
};
constexpr float kTargetRadius = 0.85f;

// The pointer to a member lets one loop draw all three channels, each reading its own byte of the
// sample.
struct ParadeChannel {
    uint8_t Sample::*value;
    QRgb trace;
};

constexpr ParadeChannel kParadeChannels[] = {
    {&Sample::red, qRgb(220, 60, 60)},
    {&Sample::green, qRgb(60, 220, 60)},
    {&Sample::blue, qRgb(60, 80, 220)},
};

/// Sets single pixels, many times faster than QPainter or QImage::setPixel() would.
class Plotter {
public:
    // Keeps the raw pointer from bits(), so the image must outlive the plotter and must not be
    // reallocated meanwhile. Rows are taken to be exactly the width apart, which holds for 32-bit
    // pixels because they need no padding.
    explicit Plotter(QImage& image)
        : m_pixels(reinterpret_cast<QRgb*>(image.bits())), m_width(image.width()), m_height(image.height())
    {
    }

    /// Ignores what lies outside the image.
    void plot(int x, int y, QRgb color) const
    {
        if (x >= 0 && x < m_width && y >= 0 && y < m_height)
            m_pixels[ptrdiff_t(y) * m_width + x] = color;
    }

private:
    QRgb* m_pixels;
    int m_width;
    int m_height;
};

QFont labelFont()
{
    return {installedFontFamily("Consolas"), 7};
}

int rowOfLevel(int percent, const QImage& image)
{
    // Level 0 is the last row and level 100 the first: in an image 201 high, 25 percent lies at
    // 200 - 50 = row 150.
    const int bottom = image.height() - 1;
    return bottom - int(percent / 100.0 * bottom);
}

/// Plots each sample above its own column of the picture, at the height of its @p level from 0 to 255.
template <typename Level>
void plotLevels(const ScopeGrid& grid, QImage& image, int left, int width, QRgb color, Level level)
{
    const Plotter plotter(image);
    const int bottom = image.height() - 1;
    for (int row = 0; row < ScopeGrid::kRows; ++row) {
        for (int column = 0; const Sample& sample : grid.row(row)) {
            // Level 128 in an image 201 high gives 200 - 100 = row 100.
            const int y = bottom - int(float(level(sample)) / 255.0f * float(bottom));
            // Multiplying before dividing spreads the 320 columns over the width: at 640 wide,
            // column 5 lands 10 pixels from the left. In a narrower image, neighbouring columns
            // share a pixel column.
            plotter.plot(left + column++ * width / ScopeGrid::kColumns, std::max(y, 0), color);
        }
    }
}

void renderWaveform(const ScopeGrid& grid, QImage& image)
{
    QPainter painter(&image);
    painter.setFont(labelFont());
    for (const int level : {0, 25, 50, 75, 100}) {
        const int y = rowOfLevel(level, image);
        painter.setPen(kGraticule);
        painter.drawLine(0, y, image.width() - 1, y);
        painter.setPen(kLevelLabels);
        // The top line has no room above it.
        painter.drawText(2, std::max(y - 1, painter.fontMetrics().ascent() + 1), QString::number(level));
    }
    // Ends the painter before the trace is written straight into the image's memory.
    painter.end();

    plotLevels(grid, image, 0, image.width(), kLumaTrace, [](const Sample& sample) {
        return 0.2126f * sample.red + 0.7152f * sample.green + 0.0722f * sample.blue; // BT.709
    });
}

void drawVectorGraticule(QImage& image, QPoint centre, int radius)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kCircles);
    for (const int circle : {radius, radius * 75 / 100})
        painter.drawEllipse(centre, circle, circle);
    painter.setPen(kGraticule);
    for (const QPoint arm : {QPoint(0, radius), QPoint(radius, 0)})
        painter.drawLine(centre - arm, centre + arm);

    painter.setFont(labelFont());
    for (const auto& [label, color, degrees] : kColorTargets) {
        const float angle = qDegreesToRadians(degrees);
        // The sine is negated because image rows count downwards while the angles run
        // counter-clockwise.
        const QPoint target = centre + QPoint(int(float(radius) * std::cos(angle) * kTargetRadius),
                                              -int(float(radius) * std::sin(angle) * kTargetRadius));
        painter.setPen(color.darker(150));
        painter.drawEllipse(target, 3, 3);
        painter.setPen(kTargetLabels);
        painter.drawText(target + QPoint(4, 4), label);
    }
}

void renderVectorscope(const ScopeGrid& grid, QImage& image)
{
    const QPoint centre(image.width() / 2, image.height() / 2);
    // Leaves 4 pixels free at the nearest edge: an image of 200×200 has its centre at 100 and a
    // radius of 96.
    const int radius = std::min(centre.x(), centre.y()) - 4;
    drawVectorGraticule(image, centre, radius);

    const Plotter plotter(image);
    // Cb and Cr run from -0.5 to 0.5, so multiplying them by the diameter reaches exactly the
    // radius. With a radius of 96, pure blue has Cb 0.5 and Cr -0.0813 and lands 96 pixels right
    // of the centre and 15 below it. Greys have neither and gather at the centre.
    const auto diameter = float(2 * radius);
    for (const Sample& sample : grid.samples()) {
        const float red = sample.red / 255.0f;
        const float green = sample.green / 255.0f;
        const float blue = sample.blue / 255.0f;
        const float cb = -0.1687f * red - 0.3313f * green + 0.5f * blue; // BT.601
        const float cr = 0.5f * red - 0.4187f * green - 0.0813f * blue;
        plotter.plot(centre.x() + int(cb * diameter), centre.y() - int(cr * diameter),
                     qRgb(sample.red, sample.green, sample.blue));
    }
}

void drawParadeGraticule(QImage& image, int left, int width)
{
    QPainter painter(&image);
    painter.setPen(kGraticule);
    if (left > 0)
        painter.drawLine(left - 1, 0, left - 1, image.height() - 1);
    for (const int level : {0, 50, 100})
        painter.drawLine(left, rowOfLevel(level, image), left + width - 1, rowOfLevel(level, image));
}

void renderParade(const ScopeGrid& grid, QImage& image)
{
    // Two pixels are kept back for the lines between the three parts. An image 302 wide has parts
    // of 100 that start at 0, 101 and 202, with the lines at 100 and 201.
    const int width = (image.width() - 2) / 3;
    for (int left = 0; const ParadeChannel& channel : kParadeChannels) {
        drawParadeGraticule(image, left, width);
        plotLevels(grid, image, left, width, channel.trace,
                   [&](const Sample& sample) { return sample.*channel.value; });
        left += width + 1;
    }
}

/// The byte offsets of the two neighbouring rows, or columns, that are read for one of the grid's.
std::array<ptrdiff_t, 2> neighbours(int index, int gridSize, int pictureSize, ptrdiff_t step)
{
    // In a picture 1920 wide each grid column stands for 6 pixels, and column 1 reads pixels 6 and
    // 7, at byte offsets 24 and 28. The limit matters at the far edge: in a picture 320 wide,
    // column 319 reads pixel 319 twice instead of one beyond the row.
    const int first = int(float(index) * (float(pictureSize) / float(gridSize)));
    return {first * step, std::min(first + 1, pictureSize - 1) * step};
}

} // namespace

// The picture must be at least one pixel in each direction, with rows @p stride bytes apart.
void ScopeGrid::reduce(const uint8_t* pixels, int width, int height, int stride)
{
    // The column offsets are the same for every row, so they are worked out once.
    std::array<std::array<ptrdiff_t, 2>, kColumns> columns;
    for (int column = 0; column < kColumns; ++column)
        columns[size_t(column)] = neighbours(column, kColumns, width, kBytesPerPixel);

    auto sample = m_samples.begin();
    for (int row = 0; row < kRows; ++row) {
        const std::array<ptrdiff_t, 2> y = neighbours(row, kRows, height, stride);
        for (const std::array<ptrdiff_t, 2>& x : columns) {
            // The start pointer picks the channel: 0, 1 and 2 bytes in for red, green and blue.
            // The fourth byte is not read. The sum is an int of at most 1020, so it cannot
            // overflow, and the shift rounds down: 10, 20, 30 and 41 give 25.
            const auto mean = [&](const uint8_t* in) {
                return uint8_t((in[y[0] + x[0]] + in[y[0] + x[1]] + in[y[1] + x[0]] + in[y[1] + x[1]]) >> 2);
            };
            *sample++ = {mean(pixels), mean(pixels + 1), mean(pixels + 2)};
        }
    }
}

void renderScope(ScopeMode mode, const ScopeGrid& grid, QImage& image)
{
    if (image.isNull())
        return;
    // Wipes the previous trace, since the renderers draw only lines, labels and single pixels.
    image.fill(kScopeBackground);
    switch (mode) {
    case ScopeMode::Waveform:
        return renderWaveform(grid, image);
    case ScopeMode::Vectorscope:
        return renderVectorscope(grid, image);
    case ScopeMode::Parade:
        return renderParade(grid, image);
    }
}

} // namespace sorvane
