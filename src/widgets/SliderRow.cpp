/*
 * Composes a one-line row in which the slider alone holds the value: each change it reports
 * rewrites the text beside it and is passed on as the row's own signal.
 */
#include "widgets/SliderRow.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QSignalBlocker>

namespace sorvane {

SliderRow::SliderRow(Options options, QWidget* parent)
    : QWidget(parent),
      m_format(std::move(options.format)),
      m_slider(sorvane::slider(options.min, options.max, options.value)),
      m_valueLabel(plainLabel(m_format(value())))
{
    m_valueLabel->setMinimumWidth(options.valueWidth);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slider->setAccessibleName(options.label);

    QHBoxLayout* layout = row({grow(m_slider), m_valueLabel}, {.margins = 0});
    if (!options.label.isEmpty()) {
        QLabel* label = plainLabel(options.label);
        label->setMinimumWidth(options.labelWidth);
        layout->insertWidget(0, label);
    }
    setLayout(layout);

    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_valueLabel->setText(m_format(position));
        emit valueChanged(position);
    });
}

int SliderRow::value() const
{
    return m_slider->value();
}

void SliderRow::showValue(int value)
{
    // Blocks the row, not the slider: the slider's signal still runs the lambda above, so the text
    // follows, while the emit inside it reaches nobody.
    const QSignalBlocker quiet(this);
    m_slider->setValue(value);
}

} // namespace sorvane
