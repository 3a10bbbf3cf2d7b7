#pragma once

#include <QString>
#include <QWidget>

namespace sorvane {

/// An analogue meter whose needle follows a level from 0 to 1. GUI thread only.
class VuMeterDial : public QWidget {
    Q_OBJECT

public:
    explicit VuMeterDial(const QString& label, QWidget* parent = nullptr) : QWidget(parent), m_label(label) {}

    double level() const { return m_level; }
    void setLevel(double level);

    QSize sizeHint() const override { return {140, 140}; }
    QSize minimumSizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    double m_level = 0.0;
};

} // namespace sorvane
