#pragma once

#include <QString>
#include <QWidget>

namespace sorvane {

/// The operator's three clocks. They keep running while the panel is hidden. GUI thread only.
class ProductionClocksPanel : public QWidget {
    Q_OBJECT

public:
    explicit ProductionClocksPanel(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void clockValueChanged(int clockIndex, const QString& value);
};

} // namespace sorvane
