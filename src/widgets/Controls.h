#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

#include <utility>

/// The everyday controls, each made in one line and with safe defaults.
namespace sorvane {

template <typename T>
struct NumberOptions {
    T min = 0;
    T max = 100;
    T value = 0;
    T step = 1;
    QString suffix;
};

/// Never interprets its text as markup, so it may show names that come from files and peers.
QLabel* plainLabel(const QString& text = {});

/// Explanatory text: wrapped, in the secondary colour.
QLabel* hintLabel(const QString& text = {});

/// A push button that Return in a neighbouring field does not click.
QPushButton* button(const QString& text);

template <typename Receiver, typename Slot>
QPushButton* button(const QString& text, Receiver* receiver, Slot&& onClicked)
{
    QPushButton* result = button(text);
    QObject::connect(result, &QPushButton::clicked, receiver, std::forward<Slot>(onClicked));
    return result;
}

/// Makes @p button the emphasised one of its window.
QPushButton* primary(QPushButton* button);

QComboBox* comboBox(const QStringList& items, int current = 0);
QSpinBox* spinBox(const NumberOptions<int>& options);
QDoubleSpinBox* doubleSpinBox(const NumberOptions<double>& options, int decimals = 2);
QSlider* slider(int min, int max, int value, Qt::Orientation orientation = Qt::Horizontal);

/// @p text as a menu, button or group title must have it for "&" to show.
QString escapeMnemonics(QString text);

} // namespace sorvane
