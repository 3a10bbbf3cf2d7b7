#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sorvane {

/// The transport controls of the instant replay. It knows nothing of the buffer: it keeps its own positions and emits
/// requests. GUI thread only.
class ReplayPanel : public QWidget {
    Q_OBJECT

public:
    explicit ReplayPanel(QWidget* parent = nullptr);

    float speed() const;

signals:
    void playRequested();
    void pauseRequested();
    void speedChanged(float speed);
    void markInSet(int positionMs);
    void markOutSet(int positionMs);
    void exportRequested(int inMs, int outMs);

private:
    static constexpr int kLengthMs = 30'000;

    void onPlayPauseClicked();
    void onMarkIn();
    void onMarkOut();
    void onExport();
    void onSpeedChanged(double speed);
    void updateTimeLabel();

    QPushButton* m_playPause;
    QDoubleSpinBox* m_speed;
    QLabel* m_time;
    QSlider* m_scrub;
    bool m_playing = false;
    int m_inMs = 0;
    int m_outMs = kLengthMs;
};

} // namespace sorvane
