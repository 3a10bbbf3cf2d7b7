/*
 * Builds a fixed-size amplifier panel from two layers. The constructor creates the dial, switches
 * and knobs as child widgets from placement tables, and paintEvent draws the metal, screws and
 * lettering, which Qt paints beneath the children. Incoming levels go straight to the dial; the
 * levers and knobs are not kept in members, as nothing here reads them back.
 */
#include "audio/plugins/panels/CA2AEditorWidget.h"

#include "audio/plugins/panels/Hardware.h"
#include "audio/plugins/panels/RotaryKnob.h"
#include "audio/plugins/panels/ToggleSwitch.h"
#include "audio/plugins/panels/VuMeterDial.h"

#include <algorithm>

namespace sorvane {
namespace {

using namespace panels;

struct SwitchPlace {
    const char* onText;
    const char* offText;
    QColor litColor;
    QRect place;
    bool on = false;
};

// Places are x, y, width and height in panel pixels, so they suit kSize only. An entry without a
// fifth value starts switched off.
constexpr SwitchPlace kSwitches[] = {
    {"LIMIT", "COMPRESS", {220, 80, 60}, {40, 70, 56, 100}},
    {"HF", "FLAT", {220, 200, 60}, {110, 70, 50, 100}},
    {"+10 GR", "+4 dBFS", {80, 200, 220}, {660, 70, 60, 100}},
    {"ON", "OFF", {80, 220, 100}, {730, 70, 50, 100}, true},
};

struct KnobPlace {
    const char* label;
    double value;
    QRect place;
};

constexpr KnobPlace kKnobs[] = {
    {"GAIN", 50, {180, 60, 100, 110}},
    {"PEAK REDUCTION", 30, {540, 60, 110, 120}},
};

void drawScrew(PanelPainter& painter, QPointF centre)
{
    // The gradient's centre is shifted up and left of the screw's, which puts the highlight there.
    painter.disc(centre, 5, radial(centre - QPointF(1.5, 1.5), 6, {220, 220, 230}, {80, 80, 90}), QColor(40, 40, 50));
    painter.line(centre - QPointF(3, 0), centre + QPointF(3, 0), {QColor(30, 30, 40), 1.4});
}

} // namespace

CA2AEditorWidget::CA2AEditorWidget(QWidget* parent) : QWidget(parent), m_dial(new VuMeterDial("T-TYPE", this))
{
    setFixedSize(kSize);
    m_dial->setGeometry(335, 48, 150, 150);
    for (const SwitchPlace& entry : kSwitches) {
        auto* lever = new ToggleSwitch(entry.onText, entry.offText, Qt::Vertical, this);
        lever->setOnColor(entry.litColor);
        lever->setChecked(entry.on);
        lever->setGeometry(entry.place);
    }
    for (const KnobPlace& entry : kKnobs) {
        auto* knob = new RotaryKnob(entry.label, this, 0, 100, entry.value);
        knob->setGeometry(entry.place);
    }
}

void CA2AEditorWidget::onAudioLevels(float left, float right)
{
    // The dial takes one value, so the louder side wins: 0.2 and 0.6 show 0.6.
    m_dial->setLevel(std::max(left, right));
}

void CA2AEditorWidget::paintEvent(QPaintEvent*)
{
    PanelPainter painter(this);
    drawBrushedPanel(painter, painter.bounds(), Metal::Light);

    // On the 820 by 230 panel, the screws sit at x 14 and 806, and y 14 and 216.
    const QRectF screws = painter.bounds().adjusted(14, 14, -14, -14);
    for (const QPointF corner : {screws.topLeft(), screws.topRight(), screws.bottomLeft(), screws.bottomRight()})
        drawScrew(painter, corner);

    constexpr QColor kBrand{200, 30, 60};
    constexpr Lettering kModel = bold(7, {30, 30, 40});
    painter.text({36, 14, 200, 28}, "cakewalk", {18, kBrand, Face::BoldItalic});
    painter.line({40, 42}, {175, 42}, {kBrand, 1.5});
    painter.text({36, 46, 250, 12}, "CA-2A T TYPE", kModel);
    painter.text({36, 58, 250, 12}, "LEVELING AMPLIFIER", kModel);
}

} // namespace sorvane
