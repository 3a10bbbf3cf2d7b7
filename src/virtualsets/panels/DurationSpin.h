#pragma once

#include <QSpinBox>

namespace sorvane {

/// A duration in milliseconds, shown and typed as minutes and seconds ("01:30"), or typed as milliseconds.
/// GUI thread only.
class DurationSpin : public QSpinBox {
    Q_OBJECT

public:
    explicit DurationSpin(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};

} // namespace sorvane
