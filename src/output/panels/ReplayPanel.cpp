/*
 * Turns clicks and value changes into signals for whoever plays and exports the replay. The scrub
 * slider is the source of position: marking copies its value into the in or out mark, and export
 * sends the two marks, not the slider. The time label is derived from slider and marks, so
 * whatever changes one of them must end in updateTimeLabel().
 */
#include "output/panels/ReplayPanel.h"

#include "output/replay/InstantReplay.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

namespace sorvane {
namespace {

// Splits by integer division: 83'456 ms gives 1 minute, 23'456 / 1000 = 23 seconds and 456 ms, so
// "01:23.456". There is no hour field; minutes just go on counting.
QString timeText(int ms)
{
    return QString::asprintf("%02d:%02d.%03d", ms / 60'000, ms % 60'000 / 1000, ms % 1000);
}

} // namespace

ReplayPanel::ReplayPanel(QWidget* parent)
    : QWidget(parent),
      m_playPause(button("PLAY", this, &ReplayPanel::onPlayPauseClicked)),
      m_speed(doubleSpinBox(
          {.min = InstantReplay::kMinSpeed, .max = InstantReplay::kMaxSpeed, .value = 1.0, .step = 0.1, .suffix = "x"},
          1)),
      m_time(plainLabel()),
      m_scrub(slider(0, kLengthMs, 0))
{
    setStyleSheet(theme::styleSheet("replay-panel"));
    QLabel* title = plainLabel("INSTANT REPLAY");
    title->setObjectName("title");
    m_scrub->setToolTip("Scrub position");
    m_time->setObjectName("time");
    m_time->setAlignment(Qt::AlignCenter);
    m_playPause->setFixedHeight(30);
    m_playPause->setMinimumWidth(60);
    m_speed->setFixedSize(64, 28);

    const auto action = [this](const QString& text, void (ReplayPanel::*slot)()) {
        QPushButton* result = button(text, this, slot);
        result->setFixedHeight(26);
        return result;
    };
    setLayout(column(
        {
            title,
            m_scrub,
            m_time,
            row({m_playPause, stretch(), plainLabel("Speed:"), m_speed}, {.spacing = 4}),
            row({action("Mark IN", &ReplayPanel::onMarkIn), action("Mark OUT", &ReplayPanel::onMarkOut), stretch(),
                 action("Export Clip", &ReplayPanel::onExport)},
                {.spacing = 4}),
            stretch(),
        },
        {.spacing = 6, .margins = 4}));

    connect(m_scrub, &QSlider::valueChanged, this, &ReplayPanel::updateTimeLabel);
    connect(m_speed, &QDoubleSpinBox::valueChanged, this, &ReplayPanel::onSpeedChanged);
    // The connection fires only on a change, so the first text is set by hand.
    updateTimeLabel();
}

float ReplayPanel::speed() const
{
    return float(m_speed->value());
}

void ReplayPanel::onPlayPauseClicked()
{
    // Flipped first, so that caption and signal both follow the new state; the caption names what
    // the next click will do.
    m_playing = !m_playing;
    m_playPause->setText(m_playing ? "PAUSE" : "PLAY");
    if (m_playing)
        emit playRequested();
    else
        emit pauseRequested();
}

void ReplayPanel::onMarkIn()
{
    m_inMs = m_scrub->value();
    emit markInSet(m_inMs);
    // The slider has not moved, so its signal will not redraw the label.
    updateTimeLabel();
}

void ReplayPanel::onMarkOut()
{
    m_outMs = m_scrub->value();
    emit markOutSet(m_outMs);
    updateTimeLabel();
}

void ReplayPanel::onExport()
{
    emit exportRequested(m_inMs, m_outMs);
}

void ReplayPanel::onSpeedChanged(double speed)
{
    emit speedChanged(float(speed));
}

void ReplayPanel::updateTimeLabel()
{
    m_time->setText(QString("%1 / %2  |  IN: %3  OUT: %4")
                        .arg(timeText(m_scrub->value()), timeText(kLengthMs), timeText(m_inMs), timeText(m_outMs)));
}

} // namespace sorvane
