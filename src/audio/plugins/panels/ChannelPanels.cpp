/*
 * Paints four channel and dynamics panels as still pictures. Each paintEvent opens a PanelPainter,
 * fills the background first, then lays parts over it with the drawing helpers, so later calls
 * cover earlier ones. Repeated parts come from constant tables or counted loops that step along
 * the panel. Nothing is stored between paints: positions are worked out again from the current
 * widget size, mixed with fixed pixel offsets that assume a wide and tall enough widget.
 */
#include "audio/plugins/panels/ChannelPanels.h"

#include "audio/plugins/panels/Hardware.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sorvane {
namespace {

using namespace panels;

struct ConsoleSection {
    const char* title;
    QColor color;
    int knobCount;
};

constexpr ConsoleSection kConsoleSections[] = {
    {"INPUT", {220, 220, 220}, 1}, {"EQ HF", {220, 60, 60}, 2}, {"EQ HMF", {220, 200, 60}, 3},
    {"EQ LMF", {60, 180, 220}, 3}, {"EQ LF", {80, 80, 220}, 2}, {"FILTERS", {120, 120, 130}, 2},
    {"COMP", {200, 60, 60}, 3},
};

// Takes its place from the area's y, width and height; the area's x is ignored, so the section
// must start at the widget's left edge.
void drawConsoleSection(PanelPainter& painter, const QRectF& area, const ConsoleSection& section)
{
    painter.centred({0, area.y(), area.width(), 12}, section.title, bold(7, {180, 180, 195}));
    painter.line({8, area.y() - 2}, {area.width() - 8, area.y() - 2}, QColor(60, 60, 70));

    // Leaves 16 pixels free at each side. A width of 200 with three knobs gives columns of 56 and
    // centres at x 44, 100 and 156.
    const double columnWidth = std::floor((area.width() - 32) / section.knobCount);
    const double radius = 0.42 * std::min(area.height(), columnWidth);
    for (int i = 0; i < section.knobCount; ++i) {
        const QPointF centre((i + 0.5) * columnWidth + 16, area.y() + 0.55 * area.height());
        painter.disc(centre, radius, section.color, {QColor(20, 20, 25), 1.4});
        painter.disc(centre, 0.45 * radius, QColor(30, 30, 40));
        painter.line(centre, centre + radius * QPointF(0.7, -0.4), roundPen({240, 240, 240}, 1.6));
    }
}

constexpr QColor kAmber{245, 175, 60};

void drawResponseGraph(PanelPainter& painter, const QRectF& graph)
{
    constexpr int kCurvePoints = 100;
    const double middle = graph.center().y();
    painter.fill(graph, QColor(28, 32, 38));
    painter.grid(graph, 8, {60, 70, 80});

    QPainterPath curve({graph.x(), middle});
    for (int i = 0; i < kCurvePoints; ++i) {
        // The two waves add up to at most 0.30 of the height either way, so the curve stays inside
        // the graph, which has 0.50 on each side of its middle.
        curve.lineTo(graph.x() + i * graph.width() / kCurvePoints,
                     middle + graph.height() * (0.18 * std::sin(0.18 * i) + 0.12 * std::sin(0.05 * i)));
    }
    painter.path(curve, Qt::NoBrush, {kAmber, 2});

    for (int band = 0; band < 5; ++band) {
        // The handles do not follow the curve. They are spread from 0.10 to 0.82 of the width, and
        // swing up to 30 pixels about the middle.
        const QPointF point(graph.x() + (0.1 + 0.18 * band) * graph.width(), middle + 30 * std::sin(1.4 * band));
        painter.disc(point, 5, kAmber, QColor(20, 20, 25));
    }
}

void drawBandStrip(PanelPainter& painter, const QRectF& column, int number)
{
    painter.box(column.adjusted(2, 0, -2, 0), 0, QColor(38, 42, 50), QColor(80, 90, 100));
    painter.centred({column.x(), column.y() + 4, column.width(), 12}, QString::number(number), bold(7, kAmber));

    // The fields start 18, 36, 54 and 72 pixels down and are 14 high, so the last ends at 86, just
    // above the track at 92.
    QRectF field(column.x() + 4, column.y() + 18, column.width() - 8, 14);
    for (const char* name : {"Type", "Gain", "Freq", "Q"}) {
        painter.button(field, name, {{20, 22, 26}, Qt::NoPen, {6, kLabelColor}, 0});
        field.translate(0, 18);
    }

    // Keeps the middle 30 percent of the width. The strip must be taller than 96 pixels, or the
    // track has no height left.
    const QRectF track = column.adjusted(0.35 * column.width(), 92, -0.35 * column.width(), -4);
    painter.fill(track, QColor(15, 18, 22));
    painter.fill({track.x(), track.center().y(), track.width(), 4}, kAmber);
}

constexpr QColor kLimiterInk{60, 50, 40};

struct LimiterColumn {
    double x;
    const char* title;
    const char* value;
};

constexpr LimiterColumn kLimiterColumns[] = {
    {30, "THRESHOLD", "-10.0"},
    {160, "OUT CEILING", "-0.2"},
    {290, "RELEASE", "100.0"},
    {420, "ATTEN", "0"},
};

void drawLimiterColumn(PanelPainter& painter, const LimiterColumn& column)
{
    const QRectF well(column.x - 30, 50, 60, painter.height() - 110);
    painter.caption({column.x, 30}, 0, 100, column.title, bold(7, kLimiterInk));
    painter.fill(well, QColor(40, 25, 20));
    // The gradient spans the whole well, not the filled part, so a colour keeps its height in the
    // well whatever the fill.
    painter.fill(well.adjusted(4, 0.35 * well.height(), -4, -4),
                 upwards(well, {{0, {60, 220, 80}}, {0.5, {220, 200, 60}}, {1, {220, 60, 60}}}));
    painter.button({well.x(), well.bottom() + 4, 60, 18}, column.value,
                   {{40, 30, 20}, Qt::NoPen, bold(10, {255, 200, 50}), 0});
}

void drawCompressorKnobs(PanelPainter& painter)
{
    const double w = painter.width(), h = painter.height();
    // Rebuilt at each paint because places depend on the widget size. labelY is measured from the
    // panel's top, not from the knob, so that the labels of a row share one line.
    const struct {
        LabelledKnob knob;
        double radius;
        double labelY;
    } knobs[] = {
        {{"ATTACK", {90, 50}, -50}, 22, 10},          {{"RELEASE", {170, 50}, 30}, 22, 10},
        {{"THRESHOLD", {250, h / 2}, -45}, 32, 10},   {{"MAKEUP", {520, h / 2}, 40}, 32, 10},
        {{"SC HPF", {90, h - 50}, -30}, 22, h - 88},  {{"RATIO", {180, h - 50}, 60}, 22, h - 88},
        {{"BLEND", {w - 60, h - 50}, 0}, 22, h - 88},
    };
    for (const auto& [knob, radius, labelY] : knobs) {
        painter.caption({knob.centre.x(), labelY}, 0, 80, knob.label);
        drawMetalKnob(painter, knob.centre, radius, knob.angle);
    }
}

void drawCompressorSwitches(PanelPainter& painter)
{
    constexpr QColor kBody{50, 50, 56};
    constexpr QColor kOutline{15, 15, 20};

    const QRectF bypass(painter.width() - 100, 30, 36, 50);
    painter.centred({bypass.x() - 20, 10, 80, 12}, "IN", kLabel);
    painter.box(bypass, 3, kBody, kOutline);
    painter.box({bypass.x() + 6, 34, 24, 14}, 2, QColor(200, 200, 210), kOutline);
    painter.centred({bypass.x() - 10, 84, 60, 10}, "OUT", kSmallLabel);

    // Stands 12 pixels right of the meter face that FETpressorEditorWidget draws, whose right edge
    // is w / 2 + 40. Its lower label ends at h - 24, just above the bottom bar.
    const QRectF link(painter.width() / 2 + 52, painter.height() - 68, 22, 30);
    painter.centred({link.x() - 22, link.top() - 20, 80, 12}, "LINKED", kLabel);
    painter.box(link, 3, kBody, kLabelColor);
    painter.disc({link.center().x(), link.top() + 8}, 3, QColor(210, 30, 50));
    painter.centred({link.x() - 22, link.bottom() + 2, 80, 12}, "UNLNKD", kLabel);
}

} // namespace

void SSLEChannelEditorWidget::paintEvent(QPaintEvent*)
{
    constexpr QColor kBlack{8, 8, 10};
    PanelPainter painter(this);
    const double w = width(), h = height();
    painter.fill(painter.bounds(), QColor(18, 18, 22));
    painter.fill({0, 0, w, 30}, kBlack);
    painter.centred({0, 6, w, 18}, "SSL E-CHANNEL", bold(8, kLabelColor));

    // The sections share the height equally, by the table's size: at a height of 520 each gets 60,
    // the first starts at 36 and the last ends at 456.
    QRectF area(0, 36, w, (h - 100) / std::size(kConsoleSections));
    for (const ConsoleSection& section : kConsoleSections) {
        drawConsoleSection(painter, area, section);
        area.translate(0, area.height());
    }

    const QRectF meter(w / 2 - 16, h - 80, 32, 60);
    painter.fill(meter.adjusted(0, 14, 0, 0), kBlack);
    painter.fill(meter.adjusted(2, 18, -2, -2),
                 upwards(meter, {{0, {60, 220, 80}}, {0.6, {220, 220, 60}}, {1, {220, 60, 60}}}));
    painter.centred({0, h - 14, w, 12}, "Solid State Logic · E-Channel", {6, {120, 120, 135}});
}

void Q10EditorWidget::paintEvent(QPaintEvent*)
{
    constexpr int kBandCount = 10;
    constexpr Lettering kMenu = bold(8, kLabelColor);
    PanelPainter painter(this);
    const double w = width(), h = height();
    painter.fill(painter.bounds(), QColor(28, 30, 36));
    painter.fill({0, 0, w, 28}, QColor(60, 60, 70));
    painter.text({8, 6, 100, 16}, "Track", kMenu);
    painter.text({120, 6, 100, 16}, "Preset", kMenu);
    painter.text({w - 60, 6, 50, 16}, "Setup A", kMenu);

    drawResponseGraph(painter, {8, 36, w - 16, h / 2 - 36});
    const double pitch = (w - 16) / kBandCount;
    for (int band = 0; band < kBandCount; ++band)
        drawBandStrip(painter, {8 + band * pitch, h / 2 + 8, pitch, h / 2 - 16}, band + 1);
}

void L2EditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width();
    painter.fill(painter.bounds(), downwards(painter.bounds(), {220, 215, 200}, {180, 175, 160}));
    painter.centred({0, 8, w, 16}, "L2 ULTRAMAXIMIZER", bold(9, kLimiterInk));
    for (const LimiterColumn& column : kLimiterColumns)
        drawLimiterColumn(painter, column);

    // This block hangs on the right edge while the columns have fixed places. The last well ends
    // at x 450, so the panel needs a width of 570 or more to keep them apart.
    painter.button({w - 120, 50, 90, 30}, "IDR", {{220, 30, 50}, QColor(80, 0, 0), bold(9, {255, 240, 240}), 4});
    painter.centred({w - 120, 84, 90, 12}, "QUANTIZE", bold(7, kLimiterInk));
    QRectF option(w - 120, 110, 90, 18);
    for (const char* name : {"24 Bits", "Dither", "Type1", "Shaping", "Normal"}) {
        painter.button(option, name, {{245, 240, 230}, QColor(120, 110, 100), bold(7, {40, 30, 20})});
        option.translate(0, 24);
    }
}

void FETpressorEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    drawBrushedPanel(painter, painter.bounds(), Metal::Dark);
    drawCompressorKnobs(painter);
    // The face lies between the THRESHOLD knob, which ends at x 282, and MAKEUP, which starts at
    // 488. That holds for widths from 764 to 896.
    drawVuFace(painter, {w / 2 - 100, h / 2 - 70, 140, 140}, "Gain Reduction", 0.55);
    drawCompressorSwitches(painter);

    const QRectF bar(0, h - 22, w, 22);
    painter.fill(bar, QColor(15, 15, 18));
    painter.centred(bar, "PSP FETpressor", {9, {180, 180, 200}, Face::BoldItalic, "Arial Black"});
    painter.text({8, h - 8, 600, 8}, "SIDE CHAIN INPUT   INTERNAL 56%   EXTERNAL 44%   MONITOR", {6, {150, 150, 165}});
}

} // namespace sorvane
