#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;

namespace sorvane {

/// "MM:SS" below an hour, "HH:MM:SS" from then on. A negative time counts as 0.
QString formatClockTime(int seconds);

/// Always "HH:MM:SS".
QString formatLongClockTime(int seconds);

/// One of the operator's own clocks, which is no input and never on air. GUI thread only.
class ClockWidget : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Countdown = 0, Countup = 1, TimeOfDay = 2 };

    /// Index 0 is "Clock A".
    explicit ClockWidget(int index, QWidget* parent = nullptr);

    bool isRunning() const { return m_timer.isActive(); }
    bool isExpired() const { return m_expired; }

public slots:
    /// Counts one second.
    void onTick();
    void onStartStop();
    void onReset();
    void onModeChanged(int modeIndex);

signals:
    void clockValueChanged(int clockIndex, const QString& value);

private:
    void buildUi();
    void applyDuration();
    void setRunning(bool running);
    void setExpired(bool expired);
    QString valueText() const;
    void showValue();

    const int m_index;
    Mode m_mode = Mode::Countdown;
    int m_elapsedSeconds = 0;
    int m_remainingSeconds = 0;
    int m_durationSeconds = 60;
    bool m_expired = false;
    QTimer m_timer;

    QLabel* m_display;
    QSpinBox* m_minutes;
    QLabel* m_separator;
    QSpinBox* m_seconds;
    QPushButton* m_startStop;
    QPushButton* m_reset;
};

} // namespace sorvane
