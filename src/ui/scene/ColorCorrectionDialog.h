// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QSlider;

namespace sorvane {

class ColorCorrectionEffect;
class ColorWheelWidget;

/// Grades a picture live through a colour-correction effect: lift, gamma and gain wheels, hue and saturation.
/// Every change goes straight into the effect. GUI thread only.
class ColorCorrectionDialog : public QDialog {
    Q_OBJECT

public:
    using Offsets = std::array<float, 3>;

    explicit ColorCorrectionDialog(QWidget* parent = nullptr);
    ~ColorCorrectionDialog() override;

    /// Not owned; null detaches. The caller keeps the effect alive while it is the target.
    void setTarget(ColorCorrectionEffect* effect);

    /// Writes the kept wheel values and the sliders into the target, if there is one.
    void applyToTarget();

    ColorWheelWidget* lift() const { return m_lift; }
    ColorWheelWidget* gain() const { return m_gain; }
    QSlider* hueSlider() const { return m_hue; }
    QSlider* saturationSlider() const { return m_saturation; }

signals:
    void parameterChanged();

private:
    void buildUi();
    void resetAll();

    ColorWheelWidget* m_lift;
    ColorWheelWidget* m_gamma;
    ColorWheelWidget* m_gain;
    QSlider* m_hue;
    QSlider* m_saturation;
    QLabel* m_hueValue;
    QLabel* m_saturationValue;
    QPushButton* m_reset;
    ColorCorrectionEffect* m_target = nullptr;
    Offsets m_liftValues{};
    Offsets m_gammaValues{};
    Offsets m_gainValues{};
};

} // namespace sorvane
