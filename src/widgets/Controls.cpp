/*
 * Makes the common controls with their settings applied in the order that Qt needs, and returns
 * them without a parent, for a layout or the caller to adopt.
 */
#include "widgets/Controls.h"

namespace sorvane {
namespace {

template <typename SpinBox, typename T>
SpinBox* configured(SpinBox* box, const NumberOptions<T>& options)
{
    // The range comes before the value, which is clamped to it: under Qt's initial maximum of 99,
    // a value of 500 would be cut.
    box->setRange(options.min, options.max);
    box->setSingleStep(options.step);
    box->setSuffix(options.suffix);
    box->setValue(options.value);
    return box;
}

} // namespace

QLabel* plainLabel(const QString& text)
{
    auto* label = new QLabel;
    // Set before the text, so that the text is never examined for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* hintLabel(const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setProperty("role", "hint");
    return label;
}

QPushButton* button(const QString& text)
{
    auto* result = new QPushButton(text);
    result->setAutoDefault(false);
    return result;
}

QPushButton* primary(QPushButton* button)
{
    button->setProperty("role", "primary");
    return button;
}

QComboBox* comboBox(const QStringList& items, int current)
{
    auto* box = new QComboBox;
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

QSpinBox* spinBox(const NumberOptions<int>& options)
{
    return configured(new QSpinBox, options);
}

QDoubleSpinBox* doubleSpinBox(const NumberOptions<double>& options, int decimals)
{
    auto* box = new QDoubleSpinBox;
    // Must precede the range, step and value: at the initial two decimals, a minimum of 0.125
    // would be rounded.
    box->setDecimals(decimals);
    return configured(box, options);
}

QSlider* slider(int min, int max, int value, Qt::Orientation orientation)
{
    auto* result = new QSlider(orientation);
    result->setRange(min, max);
    result->setValue(value);
    return result;
}

// Doubles each ampersand: "R&D" becomes "R&&D", which Qt shows as "R&D".
QString escapeMnemonics(QString text)
{
    return text.replace('&', "&&");
}

} // namespace sorvane
