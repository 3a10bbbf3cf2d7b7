#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace sorvane {

/// A two-position lever with a text at each end. On is up, or to the right. GUI thread only.
class ToggleSwitch : public QWidget {
    Q_OBJECT

public:
    ToggleSwitch(const QString& onText, const QString& offText, Qt::Orientation orientation, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool on);
    void setOnColor(const QColor& color);

    QSize sizeHint() const override;

signals:
    void toggled(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_onText;
    QString m_offText;
    Qt::Orientation m_orientation;
    bool m_checked = false;
    QColor m_onColor{220, 30, 30};
};

} // namespace sorvane
