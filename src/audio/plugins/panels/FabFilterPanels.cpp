/*
 * Paints four panels that share one look. A base class keeps the product name, its accent colour
 * and a preset name, given by each subclass's constructor, and paintFrame draws the background and
 * title bar with them. Each paintEvent must call paintFrame first, since it fills the whole
 * widget, then draws its display, meters and knobs, and ends with the footer, which covers the
 * lowest 22 pixels. Displays start below the 36 pixel title bar and take the widget's height minus
 * a fixed part for the controls. Bars and waveforms come from sine formulas, not from sound.
 */
#include "audio/plugins/panels/FabFilterPanels.h"

#include "audio/plugins/panels/Hardware.h"

#include <cmath>
#include <initializer_list>

namespace sorvane {
namespace {

using namespace panels;
using ButtonLook = PanelPainter::ButtonLook;

constexpr QColor kDisplayColor{20, 22, 24};
constexpr QColor kStripColor{45, 48, 56};
constexpr QColor kActivityColor{180, 220, 60, 200};
constexpr QColor kPaleBlue{180, 195, 215};
constexpr QColor kYellow{245, 215, 80};
constexpr Lettering kScaleLettering{7, {120, 130, 140}};

void drawDisplay(PanelPainter& painter, const QRectF& display, int gridRows)
{
    painter.fill(display, kDisplayColor);
    painter.grid(display, gridRows, {60, 65, 70});
}

void drawKnobs(PanelPainter& painter, double radius, std::initializer_list<LabelledKnob> knobs,
               const Lettering& lettering = kLabel)
{
    for (const LabelledKnob& knob : knobs) {
        drawMetalKnob(painter, knob.centre, radius, knob.angle);
        // The distance of 22 pixels is measured from the knob's centre and does not grow with the
        // radius, so knobs drawn here must stay smaller than that; callers pass 16 or 18.
        painter.caption(knob.centre, 22, 80, knob.label, lettering);
    }
}

/// A bar of @p meter, empty over the top @p headroom of its travel.
void drawMeterBar(PanelPainter& painter, const QRectF& meter, double inset, double width, double headroom)
{
    const QGradientStops stops{{0, {60, 220, 100}}, {0.65, {225, 215, 60}}, {0.85, {245, 165, 50}}, {1, {245, 60, 60}}};
    // Four pixels stay free at the top and bottom. A meter 208 high has a travel of 200, and a
    // headroom of 0.25 starts the bar 54 pixels down and makes it 150 high.
    const double travel = meter.height() - 8;
    // The gradient is given the whole meter rather than the bar, so equal heights show equal
    // colours in two bars with different headroom.
    painter.fill({meter.x() + inset, meter.y() + 4 + headroom * travel, width, (1 - headroom) * travel},
                 upwards(meter, stops));
}

struct FooterText {
    double x;
    double width;
    const char* text;
};

void drawFooter(PanelPainter& painter, std::initializer_list<FooterText> texts)
{
    // Paints over whatever reaches into the bottom 22 pixels, such as the control strip of
    // ProQ3EditorWidget, so it has to come after the controls.
    painter.fill({0, painter.height() - 22, painter.width(), 22}, kDisplayColor);
    for (const FooterText& entry : texts)
        painter.text({entry.x, painter.height() - 18, entry.width, 12}, entry.text, {7, kPaleBlue});
}

/// Position and height are fractions of the display; a negative height is a cut.
struct EqBand {
    QColor color;
    double position;
    double height;
};

// The alpha of 160 lets overlapping bells show through one another. Later entries are drawn over
// earlier ones.
constexpr EqBand kEqBands[] = {
    {{245, 220, 60, 160}, 0.10, 0.12},
    {{140, 200, 240, 160}, 0.25, -0.20},
    {{220, 80, 200, 160}, 0.50, 0.32},
    {{120, 220, 140, 160}, 0.78, 0.18},
};

void drawEqBand(PanelPainter& painter, const QRectF& display, const EqBand& band)
{
    const double x = display.x() + band.position * display.width();
    const double halfWidth = 0.18 * display.width();
    const double shoulder = 0.4 * halfWidth;
    const double base = display.center().y();
    // Screen y grows downwards, so a positive height is subtracted. On a display 400 high with its
    // centre at 200, a height of 0.32 puts the peak at 72, and a cut of -0.20 puts it at 280.
    const double top = base - band.height * display.height();

    QPainterPath bell({x - halfWidth, base});
    // Each control point is level with the end next to it, so the curve leaves the base line and
    // reaches the peak horizontally, with no corner where the halves join.
    bell.cubicTo(x - shoulder, base, x - shoulder, top, x, top);
    bell.cubicTo(x + shoulder, top, x + shoulder, base, x + halfWidth, base);
    bell.closeSubpath();
    painter.path(bell, band.color, {band.color.lighter(140), 1.4});
    painter.disc({x, top}, 5, band.color.lighter(160), QColor(20, 20, 22));
}

void drawLoudnessMeter(PanelPainter& painter, const QRectF& meter)
{
    constexpr QColor kWell{15, 18, 22};
    painter.fill(meter, kWell);
    drawMeterBar(painter, meter, 4, 20, 0.35);
    drawMeterBar(painter, meter, 28, 20, 0.45);
    // Both bars run nearly to the bottom, so this repaints the lowest 38 pixels in the well's
    // colour to clear room for the figures. It must come after the bars and before the text.
    painter.fill({meter.x(), meter.bottom() - 38, meter.width(), 38}, kWell);
    painter.centred({meter.x(), meter.bottom() - 36, meter.width(), 18}, "-13.2", bold(12, {245, 165, 50}));
    painter.centred({meter.x(), meter.bottom() - 18, meter.width(), 12}, "LUFS", {7, kLabelColor});
}

void drawDeEsserDisplay(PanelPainter& painter, const QRectF& display)
{
    constexpr int kRows = 10;
    drawDisplay(painter, display, kRows);
    // Runs to kRows inclusive because ten rows have eleven edges, marked 0 to -20 in steps of 2.
    // Taking away 6, half the text box's height, brings each box's middle onto its edge.
    for (int row = 0; row <= kRows; ++row) {
        painter.text({display.right() + 4, display.y() + row * display.height() / kRows - 6, 30, 12},
                     QString::number(-2 * row), kScaleLettering);
    }
    painter.bars(display, {.count = 28, .color = kActivityColor, .alignment = Qt::AlignVCenter, .height = [](int i) {
                               // The 4 outweighs the second sine term, which goes down to -3, so a
                               // height is never below 1.
                               return 26 * std::abs(std::sin(1.3 * i)) + 3 * std::sin(0.6 * i) + 4;
                           }});
    const double threshold = display.y() + 0.45 * display.height();
    painter.line({display.left(), threshold}, {display.right(), threshold}, QColor(220, 200, 60));
}

void drawDeEsserMeter(PanelPainter& painter, const QRectF& meter)
{
    painter.fill(meter, QColor(15, 18, 20));
    drawMeterBar(painter, meter, 4, 18, 0.25);
    drawMeterBar(painter, meter, 26, 18, 0.30);
    // Here y is a panel position rather than one taken from the meter, and it suits a meter that
    // starts at y 44. Moving the meter means changing this line and the next.
    painter.fill({meter.x() + 4, 50, 40, 6}, QColor(220, 50, 50));
    painter.centred({meter.x() + 4, 56, 40, 12}, "-7.2  -5.1", {7, {220, 220, 220}});
}

void drawGoldKnob(PanelPainter& painter, const LabelledKnob& knob, const QString& range)
{
    constexpr Lettering kLettering = bold(7, {220, 220, 220});
    const QGradientStops gold{{0, {255, 230, 90}}, {0.6, {225, 180, 30}}, {1, {160, 110, 0}}};
    painter.disc(knob.centre, 30, radial(knob.centre - QPointF(9, 9), 42, gold), {QColor(60, 40, 0), 2});
    painter.line(polar(knob.centre, 15, knob.angle), polar(knob.centre, 24, knob.angle), roundPen({40, 25, 0}, 3));
    painter.caption(knob.centre, 36, 120, range, kLettering);
    painter.caption(knob.centre, 50, 120, knob.label, kLettering);
}

// Everything hangs on y, the centre line of the knobs. The lowest buttons end at y + 66, and with
// the caller's h - 92 that is h - 26, 4 pixels above the footer.
void drawDeEsserControls(PanelPainter& painter, double y)
{
    constexpr Lettering kHeading = bold(7, kPaleBlue);
    const ButtonLook unlit{{60, 65, 72}, QColor(20, 20, 20), bold(7, {220, 220, 220})};
    const ButtonLook litRed{{220, 50, 50}, QColor(50, 0, 0), bold(7, {255, 240, 240})};
    const ButtonLook litYellow{{245, 200, 60}, QColor(80, 60, 0), bold(7, {40, 30, 0})};

    drawGoldKnob(painter, {"THRESHOLD", {80, y}, -50}, "-∞ dB    0 dB");
    drawGoldKnob(painter, {"RANGE", {190, y}, 30}, "0 dB    24 dB");
    painter.button({310, y - 20, 80, 18}, "▲  DISPLAY",
                   {{45, 50, 55}, QColor(140, 150, 160), bold(7, {220, 230, 240}), 4});

    painter.centred({280, y + 4, 140, 12}, "MODE", kHeading);
    painter.button({280, y + 18, 70, 22}, "SINGLE\nVOCAL", litRed);
    painter.button({354, y + 18, 70, 22}, "ALLROUND", unlit);
    painter.button({280, y + 44, 70, 22}, "WIDE BAND", litYellow);
    painter.button({354, y + 44, 70, 22}, "SPLIT BAND", unlit);

    painter.text({430, y + 30, 80, 12}, "SIDE CHAIN", kHeading);
    painter.button({490, y + 26, 28, 18}, "In", litYellow);
    painter.button({520, y + 26, 28, 18}, "Ext", unlit);

    const auto drawKnobWithRange = [&](const LabelledKnob& knob, const QString& range) {
        drawMetalKnob(painter, knob.centre, 18, knob.angle);
        painter.caption(knob.centre, 24, 80, range, kHeading);
        painter.caption(knob.centre, 36, 80, knob.label, kHeading);
    };
    const QPointF stereoLink(painter.width() - 200, y);
    drawKnobWithRange({"STEREO LINK", stereoLink, 60}, "0%   MID");
    painter.caption(stereoLink, -28, 80, "100%", kHeading);
    drawKnobWithRange({"LOOKAHEAD", {painter.width() - 130, y}, -30}, "0 ms   15 ms");
}

} // namespace

FabFilterStyleEditor::FabFilterStyleEditor(const QString& productName, const QColor& accent, const QString& presetName,
                                           QWidget* parent)
    : QWidget(parent), m_productName(productName), m_accent(accent), m_presetName(presetName)
{
}

void FabFilterStyleEditor::paintFrame(PanelPainter& painter) const
{
    const double w = painter.width();
    painter.fill(painter.bounds(), downwards(painter.bounds(), {58, 58, 62}, {38, 38, 42}));
    painter.fill({0, 0, w, 36}, QColor(30, 30, 32));

    for (int column = 0; column < 4; ++column) {
        // Twelve cells of 3 by 5 pixels, 2 pixels apart, fill x 16 to 34 and y 8 to 27.
        for (int row = 0; row < 3; ++row)
            painter.fill(QRectF(16 + 5 * column, 8 + 7 * row, 3, 5), QColor(140, 200, 220));
    }
    painter.text({50, 4, 100, 16}, "fabfilter", bold(11, {180, 200, 220}));
    painter.text({50, 18, 100, 12}, "software instruments", {7, {120, 130, 145}});
    painter.text({160, 6, 200, 24}, m_productName, bold(18, m_accent));

    constexpr Lettering kMenu{8, kPaleBlue};
    painter.text({w - 360, 12, 80, 12}, "A/B  Copy", kMenu);
    painter.text({w - 270, 12, 160, 12}, m_presetName, kMenu);
    painter.text({w - 60, 12, 50, 12}, "Help", kMenu);
}

ProQ3EditorWidget::ProQ3EditorWidget(QWidget* parent)
    : FabFilterStyleEditor("Pro·Q 3", {150, 220, 230}, "Equalizer 4", parent)
{
}

void ProQ3EditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    paintFrame(painter);

    const QRectF display(8, 44, w - 16, h - 130);
    drawDisplay(painter, display, 8);
    for (const EqBand& band : kEqBands)
        drawEqBand(painter, display, band);
    for (int gain = -12; gain <= 12; gain += 3) {
        // Plus 12 lies 0.4 of the height above the centre, and dividing by 12.0 avoids integer
        // division. On this scale, a band height of 0.32 peaks at 9.6 and one of -0.20 at -6.
        const double y = display.center().y() - gain / 12.0 * 0.4 * display.height();
        painter.text({display.right() - 30, y - 6, 28, 12}, QString::number(gain), kScaleLettering, Qt::AlignRight);
    }

    const double y = h - 54;
    painter.fill({40, h - 80, w - 80, 64}, kStripColor);
    drawKnobs(painter, 18,
              {{"Bell", {120, y}, -30},
               {"FREQ", {230, y}, 0},
               {"GAIN", {340, y}, 30},
               {"Q", {450, y}, 60},
               {"Stereo", {560, y}, 90}});
    drawFooter(painter, {{8, 200, "MIDI Learn  ▼    Natural Phase"}, {w - 200, 200, "Analyzer: Pre+Post+SC"}});
}

ProGEditorWidget::ProGEditorWidget(QWidget* parent)
    : FabFilterStyleEditor("Pro·G", {120, 150, 245}, "Classic Beats", parent)
{
}

void ProGEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    paintFrame(painter);

    const QPointF threshold(110, 130);
    drawKnobTrack(painter, threshold, 50, {radial(threshold, 60, {60, 100, 200}, {20, 40, 100}), 5});
    drawMetalKnob(painter, threshold, 38, -40);
    painter.caption(threshold, 50, 120, "-60 dB    0 dB");
    painter.caption(threshold, 64, 120, "THRESHOLD");

    // Leaves 180 pixels at each side for the knobs. The threshold track ends at about x 160, and
    // the knobs on the other side start at w - 148.
    const QRectF display(180, 50, w - 360, h - 180);
    const auto history = [&](int i) { return std::abs(std::sin(0.7 * i)) * 0.7 * display.height(); };
    drawDisplay(painter, display, 6);
    painter.bars(display, {.count = 24, .color = kActivityColor, .height = history});

    drawKnobs(painter, 18,
              {{"ATTACK", {w - 130, 100}, -40},
               {"HOLD", {w - 60, 100}, -15},
               {"KNEE", {w - 130, 170}, 10},
               {"RELEASE", {w - 60, 170}, 35},
               {"LOOKAHEAD", {w - 130, 240}, 60}},
              kSmallLabel);
    for (const LabelledKnob& knob : {LabelledKnob{"RATIO", {60, 240}, 30}, LabelledKnob{"RANGE", {125, 240}, -20}}) {
        drawMetalKnob(painter, knob.centre, 18, knob.angle);
        painter.caption(knob.centre, 24, 80, knob.label);
    }
    drawFooter(painter, {{8, 600, "MIDI Learn  ▼    Oversampling: 2x    Channel Mode: Left/Right"},
                         {w - 130, 130, "In: 0 dB    Out: 0 dB"}});
}

ProL2EditorWidget::ProL2EditorWidget(QWidget* parent) : FabFilterStyleEditor("Pro·L²", {220, 60, 60}, "Modern", parent)
{
}

void ProL2EditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    paintFrame(painter);

    const QRectF display(8, 44, w - 90, h - 130);
    const auto waveform = [&](int i) {
        // The sines add up to 1.5 at most, so a bar takes up to 0.63 of the height and stays
        // inside the display when centred.
        return (0.5 * std::abs(std::sin(1.7 * i)) + std::abs(std::sin(0.4 * i))) * 0.42 * display.height();
    };
    painter.fill(display, downwards(display, {120, 100, 240, 200}, {40, 50, 130, 200}));
    painter.bars(
        display,
        {.count = 80, .gap = 1, .color = {60, 80, 200, 180}, .alignment = Qt::AlignVCenter, .height = waveform});
    // Drawn after the bars so that the figures stay legible. The tags start 200, 420 and 640
    // pixels in, and the last ends at 690, so they fit a panel at least 780 wide.
    QRectF tag(display.x() + 200, display.y() + 40, 50, 16);
    for (const char* peak : {"-0.5 dB", "-0.3 dB", "-1.6 dB"}) {
        painter.button(tag, peak, {kYellow, Qt::NoPen, bold(7, {40, 30, 0})});
        tag.translate(220, 0);
    }
    drawLoudnessMeter(painter, {w - 78, 44, 70, h - 130});

    const double y = h - 58;
    painter.fill({40, h - 80, w - 130, 60}, kStripColor);
    painter.button({60, h - 70, 80, 20}, "Modern", {{80, 90, 110}, QColor(150, 160, 180), kLabel, 4});
    painter.centred({60, h - 48, 80, 12}, "STYLE", kLabel);
    drawKnobs(painter, 16,
              {{"LOOKAHEAD", {220, y}, -30},
               {"ATTACK", {310, y}, -15},
               {"RELEASE", {400, y}, 0},
               {"TRANSIENTS", {490, y}, 15}});
    drawFooter(painter, {{8, 600, "MIDI Learn ▼    True Peak Limiting    Oversampling: 8x    Dither: 16 Bits (0)"},
                         {w - 130, 130, "Out: 0.0 dBTP"}});
}

ProDsEditorWidget::ProDsEditorWidget(QWidget* parent)
    : FabFilterStyleEditor("Pro·DS", kYellow, "Female Split Band", parent)
{
}

void ProDsEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    paintFrame(painter);
    drawDeEsserDisplay(painter, {8, 44, w - 92, h - 130});
    drawDeEsserMeter(painter, {w - 60, 44, 50, h - 130});
    // The gold knobs have a radius of 30 and reach up to h - 122, above the display's bottom at h
    // - 86. Drawn before the display, they would be partly covered.
    drawDeEsserControls(painter, h - 92);
    drawFooter(painter, {{8, 100, "MIDI Learn  ▼"},
                         {120, 200, "Oversampling: Off"},
                         {w - 200, 100, "In: 0 dB"},
                         {w - 100, 100, "Out: 0 dB"}});
}

} // namespace sorvane
