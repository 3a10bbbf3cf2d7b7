/*
 * Paints four effect panels whose readings are constant text and whose pointers never move. Each
 * paintEvent creates its own PanelPainter, passes it to small helpers that draw a knob, a dial or
 * a group, and keeps no state afterwards. The background goes first because it covers the whole
 * widget, and later parts lie on top. Some places come from the widget's size and others are fixed
 * pixels, so a change of size moves parts against each other.
 */
#include "audio/plugins/panels/EffectPanels.h"

#include "audio/plugins/panels/Hardware.h"

#include <cmath>
#include <vector>

namespace sorvane {
namespace {

using namespace panels;

constexpr QColor kOrange{245, 165, 50};
constexpr QColor kGold{245, 200, 50};
constexpr QColor kRed{220, 60, 60};
constexpr QColor kLightWood{110, 60, 20};
constexpr QColor kDarkWood{50, 25, 8};
constexpr QColor kSteel{180, 180, 200};
constexpr QColor kDarkSteel{120, 120, 140};
constexpr QColor kPaleBlue{180, 195, 215};
constexpr QColor kReadoutColor{220, 230, 245};

struct Readout {
    const char* label;
    const char* value;
};

struct ReverbGroup {
    const char* title;
    std::vector<Readout> knobs;
};

// Listed in the panel's order from left to right. The vectors rule out constexpr here, so the
// table is built at program start.
const ReverbGroup kReverbGroups[] = {
    {"MIX", {{"MIX", "100.0 %"}}},
    {"DECAY", {{"DECAY", "4.00 s"}, {"PREDELAY", "20.00 ms"}}},
    {"DAMPING", {{"HighFreq", "6000 Hz"}, {"HighShell", "-24.00 dB"}, {"BassFreq", "700 Hz"}, {"BassMult", "1.50 X"}}},
    {"SHAPE", {{"Size", "100.0 %"}, {"Diff", "100.0 %"}, {"Early", "100.0 %"}, {"Late", "100.0 %"}}},
    {"MOD", {{"Rate", "2.53 Hz"}, {"Depth", "38.0 %"}}},
    {"EQ", {{"HighCut", "8000 Hz"}, {"LowCut", "10 Hz"}}},
};

// The column gives the horizontal place and the outline, but knob heights are fixed pixels from
// the widget's top, so moving the column down would leave the knobs behind.
void drawReverbGroup(PanelPainter& painter, const QRectF& column, const ReverbGroup& group)
{
    constexpr QColor kOutline{50, 20, 0};
    const QGradientStops glow{{0, {255, 180, 100}}, {0.7, {220, 110, 30}}, {1, {120, 50, 0}}};
    const double width = column.width();
    painter.box(column.adjusted(4, 0, -4, 0), 4, Qt::NoBrush, QColor(245, 130, 40, 180));
    painter.centred({column.x(), column.y(), width, 14}, group.title, bold(8, kOrange));

    for (int i = 0; const Readout& knob : group.knobs) {
        // One or two knobs are stacked in the middle at y 84 and 154, with captions as wide as the
        // column. More go into a smaller grid of two per row.
        if (group.knobs.size() <= 2) {
            const QPointF centre(column.center().x(), 84 + 70 * i);
            painter.disc(centre, 18, radial(centre - QPointF(8, 8), 30, glow), kOutline);
            painter.line(centre, centre + QPointF(12, -12), roundPen({40, 20, 0}, 2.4));
            painter.caption(centre, 22, width, knob.value, bold(7, kOrange));
            painter.caption(centre, 34, width, knob.label, bold(7, kOrange));
        } else {
            const int gridRow = i / 2;
            // In a column 120 wide, four knobs sit 30 and 90 pixels in, at y 76 and then 146.
            const QPointF centre(column.x() + (0.5 + i % 2) * width / 2, 76 + 70 * gridRow);
            painter.disc(centre, 12, QColor(255, 130, 50), kOutline);
            painter.caption(centre, 13, width / 2, knob.value, {6, kOrange});
            painter.caption(centre, 23, width / 2, knob.label, {6, kOrange});
        }
        ++i;
    }
}

void drawEchoKnob(PanelPainter& painter, QPointF centre, const QString& label)
{
    constexpr double kRadius = 36;
    painter.disc(centre, kRadius, radial(centre, 1.2 * kRadius, {60, 60, 70}, {20, 20, 30}), kSteel);
    painter.ring(centre, kRadius + 6, QColor(220, 210, 180));
    // The tip is about 0.86 of the radius out, so the pointer ends inside the disc.
    painter.line(centre, centre + kRadius * QPointF(0.7, -0.5), roundPen(kRed, 3));
    painter.caption(centre, kRadius + 12, 120, label);
}

// The pointer's tip is a panel position, not an offset or an angle. It has to move with the centre
// and stay within 38 pixels of it: DRIVE goes from (110, 140) to (138, 124), about 32 away.
void drawLargeSaturatorKnob(PanelPainter& painter, QPointF centre, QPointF pointerTip, const QString& label)
{
    painter.disc(centre, 38, radial(centre, 44, {70, 70, 80}, {15, 15, 18}), {kSteel, 1.5});
    painter.line(centre, pointerTip, roundPen(kRed, 3));
    painter.caption(centre, 60, 100, label, bold(8, kLabelColor));
}

void drawSmallSaturatorKnobs(PanelPainter& painter)
{
    QPointF centre(200, 220);
    for (const char* label : {"LOW CUT", "TONE", "HIGH CUT", "MIX"}) {
        painter.disc(centre, 14, radial(centre, 16, {60, 60, 70}, {20, 20, 25}), kDarkSteel);
        painter.line(centre, centre + QPointF(8, -8), {kRed, 2});
        painter.caption(centre, 19, 60, label, kSmallLabel);
        // rx() returns a reference, so this moves the centre itself: 200, 300, 400, 500.
        centre.rx() += 100;
    }
}

void drawStyleSelector(PanelPainter& painter)
{
    const PanelPainter::ButtonLook lit{kOrange, kDarkSteel, bold(8, {40, 25, 0}), 0};
    const PanelPainter::ButtonLook unlit{{35, 35, 40}, kDarkSteel, bold(8, kLabelColor), 0};
    QRectF square(66, 230, 18, 18);
    for (const QChar style : QString("ABENT")) {
        // Exactly one square is lit, since the letter B occurs once in the string.
        painter.button(square, style, style == 'B' ? lit : unlit);
        square.translate(22, 0);
    }
    painter.centred({66, 254, 110, 10}, "STYLE", kSmallLabel);
}

void drawSlateKnob(PanelPainter& painter, QPointF centre, double radius, double highlightOffset)
{
    const QPointF highlight = centre - QPointF(highlightOffset, highlightOffset);
    // Works in floating point from left to right: a radius of 30 gives 40. Written as 4 / 3 *
    // radius, it would divide integers first and give 30.
    painter.disc(centre, radius, radial(highlight, radius * 4 / 3, {70, 75, 85}, {20, 22, 28}), QColor(120, 130, 145));
}

void drawWidenerDial(PanelPainter& painter, QPointF centre, const Readout& readout)
{
    // The track, at radius 42, goes first so that the knob of radius 30 lies over anything inside
    // it.
    drawKnobTrack(painter, centre, 42, {radial(centre, 50, {60, 130, 220}, {20, 50, 110}), 4});
    drawSlateKnob(painter, centre, 30, 8);
    painter.centred({centre.x() - 30, centre.y() - 8, 60, 16}, readout.value, bold(11, kReadoutColor));
    painter.caption(centre, 50, 80, readout.label, bold(8, kPaleBlue));
}

} // namespace

void ValhallaVintageVerbEditor::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    painter.fill(painter.bounds(), QColor(8, 8, 10));
    painter.text({20, 12, 200, 24}, "Valhalla", bold(14, {80, 200, 220}));
    painter.text({115, 12, 200, 24}, "VintageVerb", bold(14, kOrange));

    constexpr Lettering kImprint{7, {180, 180, 195}};
    painter.text({w - 212, 12, 200, 14}, "Version 3.0.2", kImprint, Qt::AlignRight);
    painter.text({w - 212, 26, 200, 14}, "valhalla.example", kImprint, Qt::AlignRight);

    // The count is an integer but w is a double, so the share is not truncated. With the table's
    // six groups, a width of 976 gives 160 each, from x 8 to 968.
    QRectF column(8, 50, (w - 16) / std::size(kReverbGroups), h - 80);
    for (const ReverbGroup& group : kReverbGroups) {
        drawReverbGroup(painter, column, group);
        column.translate(column.width(), 0);
    }

    painter.text({20, h - 24, 200, 14}, "MODE: Concert Hall", bold(8, kOrange));
    painter.text({280, h - 24, 200, 14}, "COLOR: 1970s", bold(8, kOrange));
    painter.text({w - 280, h - 24, 200, 14}, "PRESETS: Default", bold(8, kOrange));
}

void EchoBoyEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width();
    painter.fill(painter.bounds(), downwards(painter.bounds(), {{0, kLightWood}, {0.5, {80, 45, 15}}, {1, kDarkWood}}));
    // Leaves 16 pixels of the wood visible all round as a frame.
    painter.fill(painter.bounds().adjusted(16, 16, -16, -16), QColor(18, 18, 22));
    painter.text({40, 30, 240, 30}, "EchoBoy", {18, kRed, Face::BoldItalic, "Arial Black"});
    painter.text({180, 38, 200, 14}, "Analog Echo Processor", {8, kSteel});
    painter.text({w - 140, 30, 100, 16}, "soundtoys", bold(11, kGold), Qt::AlignRight);

    drawEchoKnob(painter, {140, 140}, "RHYTHM");
    drawEchoKnob(painter, {280, 140}, "FEEDBACK");
    drawEchoKnob(painter, {w - 100, 140}, "SATURATION");
    painter.centred({420, 92, 130, 12}, "TAP TEMPO", kLabel);
    painter.button({420, 110, 130, 60}, "1/8  3/4  500", {{15, 30, 25}, Qt::NoPen, bold(14, {120, 220, 120}), 0});

    const QRectF activity(40, 220, w - 200, 50);
    // The added 4 keeps a bar visible where the sine is zero. The tallest possible bar is 0.7 * 50
    // + 4 = 39, below the strip's 50.
    const auto echo = [&](int i) { return 0.7 * activity.height() * std::abs(std::sin(0.5 * i)) + 4; };
    painter.fill(activity, QColor(8, 8, 12));
    painter.bars(activity, {.count = 50, .color = {80, 220, 100}, .height = echo});

    QRectF label(40, 280, 80, 12);
    for (const char* name : {"LowCut", "Diffusion", "HighCut", "Mode"}) {
        painter.centred(label, name, kLabel);
        label.translate(90, 0);
    }
}

void DecapitatorEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    painter.fill(painter.bounds(), downwards(painter.bounds(), kLightWood, kDarkWood));
    painter.fill(painter.bounds().adjusted(14, 14, -14, -14), QColor(20, 20, 22));
    painter.button({14, 14, w - 28, 18}, "Melted Triode", {{140, 30, 30}, Qt::NoPen, bold(7, {255, 255, 255}), 0});

    drawLargeSaturatorKnob(painter, {110, 140}, {138, 124}, "DRIVE");
    drawVuFace(painter, {220, 70, 180, 140}, "DECAPITATOR", 0.45);
    drawLargeSaturatorKnob(painter, {560, 140}, {580, 112}, "OUTPUT");
    // The small knobs reach up to y 206 and the meter's rectangle ends at 210, so they have to
    // follow it to stay on top.
    drawSmallSaturatorKnobs(painter);
    drawStyleSelector(painter);

    painter.text({40, h - 30, 100, 14}, "soundtoys", bold(9, kGold));
    painter.text({w - 260, 50, 240, 22}, "DECAPITATOR", bold(14, kLabelColor), Qt::AlignRight);
}

void StereoEnhancerEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    const double w = width(), h = height();
    painter.fill(painter.bounds(), downwards(painter.bounds(), {50, 56, 70}, {28, 32, 42}));
    QLinearGradient strip(0, 0, w, 0);
    strip.setStops({{0, {80, 130, 220}}, {1, {60, 100, 170}}});
    painter.fill({0, 0, w, 6}, strip);

    drawWidenerDial(painter, {120, 130}, {"DELAY", "0"});
    drawWidenerDial(painter, {270, 130}, {"WIDTH", "100 %"});
    drawWidenerDial(painter, {420, 130}, {"COLOR", "0"});

    // Hangs on the right edge, while the dials have fixed places. The last dial's track reaches
    // about x 464 and this knob starts at w - 88, so the two need a panel at least 552 wide.
    const QPointF output(w - 70, 130);
    drawSlateKnob(painter, output, 18, 4);
    painter.line(output, output + QPointF(12, -8), {kPaleBlue, 1.5});
    painter.caption(output, 24, 60, "OUTPUT", bold(8, kReadoutColor));
    painter.caption(output, 36, 60, "0.0 dB", bold(8, kReadoutColor));

    painter.fill({0, h - 30, w, 30}, QColor(20, 24, 32));
    painter.text({20, h - 26, 120, 18}, "steinberg", bold(9, kPaleBlue));
    painter.text({120, h - 26, 200, 18}, "stereoenhancer", bold(9, kGold));
    // The lettering's box ends at w - 50, 5 pixels before the lamp's left edge.
    painter.text({w - 86, h - 22, 36, 12}, "ON", bold(7, kPaleBlue), Qt::AlignRight);
    painter.disc({w - 40, h - 16}, 5, QColor(80, 230, 100));
}

} // namespace sorvane
