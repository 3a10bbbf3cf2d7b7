// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/ColorCorrectionDialog.h"

#include "engine/effects/ColorCorrectionEffect.h"
#include "ui/scene/ColorWheelWidget.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

namespace sorvane {

ColorCorrectionDialog::ColorCorrectionDialog(QWidget* parent)
    : QDialog(parent),
      m_lift(new ColorWheelWidget("LIFT")),
      m_gamma(new ColorWheelWidget("GAMMA")),
      m_gain(new ColorWheelWidget("GAIN")),
      m_hue(slider(-100, 100, 0)),
      m_saturation(slider(-100, 100, 0)),
      m_hueValue(plainLabel("0")),
      m_saturationValue(plainLabel("0")),
      m_reset(button("Réinitialiser"))
{
    setWindowTitle("Correction couleur (Lift / Gamma / Gain)");
    setMinimumSize(640, 320);
    buildUi();
}

ColorCorrectionDialog::~ColorCorrectionDialog() = default;

void ColorCorrectionDialog::buildUi()
{
    setLayout(row({m_lift, m_gamma, m_gain,
                   column({form({{"Hue", row({grow(m_hue), m_hueValue})},
                                 {"Saturation", row({grow(m_saturation), m_saturationValue})}}),
                           m_reset, stretch()})}));

    // The gamma wheel's values are kept, but the effect's gamma stays where it is.
    const std::pair<ColorWheelWidget*, Offsets*> wheels[] = {
        {m_lift, &m_liftValues}, {m_gamma, &m_gammaValues}, {m_gain, &m_gainValues}};
    for (const auto& [wheel, kept] : wheels) {
        connect(wheel, &ColorWheelWidget::colorChanged, this, [this, kept = kept](float r, float g, float b) {
            *kept = {r, g, b};
            applyToTarget();
        });
    }
    for (const auto& [bar, label] : {std::pair{m_hue, m_hueValue}, std::pair{m_saturation, m_saturationValue}}) {
        connect(bar, &QSlider::valueChanged, this, [this, label = label](int v) {
            label->setText(QString::number(v));
            applyToTarget();
        });
    }
    connect(m_reset, &QPushButton::clicked, this, &ColorCorrectionDialog::resetAll);
}

void ColorCorrectionDialog::setTarget(ColorCorrectionEffect* effect)
{
    m_target = effect;
    if (!effect)
        return;
    m_lift->setColor(effect->liftR, effect->liftG, effect->liftB);
    m_gain->setColor(effect->gainR - 1.0f, effect->gainG - 1.0f, effect->gainB - 1.0f);
}

void ColorCorrectionDialog::applyToTarget()
{
    if (!m_target)
        return;
    ColorCorrectionEffect& effect = *m_target;
    std::tie(effect.liftR, effect.liftG, effect.liftB) = std::tuple(m_liftValues[0], m_liftValues[1], m_liftValues[2]);
    std::tie(effect.gainR, effect.gainG, effect.gainB) =
        std::tuple(m_gainValues[0] + 1.0f, m_gainValues[1] + 1.0f, m_gainValues[2] + 1.0f);
    effect.hue = float(m_hue->value()) / 100.0f * 180.0f;
    effect.saturation = float(m_saturation->value()) / 100.0f + 1.0f;
    emit parameterChanged();
}

// A slider already at 0 signals nothing, so the last apply covers it.
void ColorCorrectionDialog::resetAll()
{
    m_lift->reset();
    m_gamma->reset();
    m_gain->reset();
    m_hue->setValue(0);
    m_saturation->setValue(0);
    applyToTarget();
}

} // namespace sorvane
