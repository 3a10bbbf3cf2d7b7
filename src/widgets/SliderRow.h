#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace sorvane {

/// A label, a slider and the slider's value as text, on one line. GUI thread only.
class SliderRow : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString label; ///< Empty: no label, for use in a form.
        int min = 0;
        int max = 100;
        int value = 0;
        std::function<QString(int)> format = [](int position) { return QString::number(position); };
        int labelWidth = 110;
        int valueWidth = 52;
    };

    explicit SliderRow(Options options, QWidget* parent = nullptr);

    int value() const;
    QSlider* slider() const { return m_slider; }

    /// Shows @p value without emitting valueChanged(), for following the model.
    void showValue(int value);

signals:
    void valueChanged(int value);

private:
    std::function<QString(int)> m_format;
    QSlider* m_slider;
    QLabel* m_valueLabel;
};

} // namespace sorvane
