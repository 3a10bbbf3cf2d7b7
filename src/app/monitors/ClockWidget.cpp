/*
 * Runs a small clock that counts down, counts up or shows the time of day. A one-second timer
 * drives onTick(), which moves the counter of the current mode and refreshes the display; each
 * refresh also emits the text to listeners. Buttons, mode list and duration fields all end in
 * setRunning(), setExpired() and showValue(), which keep timer, button text, styling and display
 * in step. Whether the clock runs is read from the timer itself and not stored a second time.
 */
#include "app/monitors/ClockWidget.h"

#include "core/Painting.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QTime>

#include <algorithm>
#include <chrono>

namespace sorvane {
namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;

QLabel* namedLabel(const QString& text, const char* role)
{
    QLabel* label = plainLabel(text);
    label->setProperty("role", role);
    return label;
}

} // namespace

QString formatLongClockTime(int seconds)
{
    seconds = std::max(seconds, 0);
    // 3725 seconds give "01:02:05". Hours are not wrapped at 24 and grow past two digits when
    // needed.
    return QString::asprintf("%02d:%02d:%02d", seconds / kHour, seconds % kHour / kMinute, seconds % kMinute);
}

QString formatClockTime(int seconds)
{
    const QString text = formatLongClockTime(seconds);
    // Drops the hours field, so 65 seconds turn from "00:01:05" into "01:05".
    return seconds < kHour ? text.section(':', 1) : text;
}

ClockWidget::ClockWidget(int index, QWidget* parent)
    : QWidget(parent),
      m_index(index),
      m_display(namedLabel({}, "display")),
      m_minutes(spinBox({.max = 99, .value = m_durationSeconds / kMinute, .suffix = "m"})),
      m_separator(namedLabel(":", "caption")),
      m_seconds(spinBox({.max = 59, .value = m_durationSeconds % kMinute, .suffix = "s"})),
      m_startStop(button({}, this, &ClockWidget::onStartStop)),
      m_reset(button("Reset", this, &ClockWidget::onReset))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(std::chrono::seconds(1));
    connect(&m_timer, &QTimer::timeout, this, &ClockWidget::onTick);

    buildUi();
    // Must follow buildUi(), which gives the fields their parent; a widget shown without one opens
    // as its own window. The call also fills the display and the start button, both still empty.
    onModeChanged(int(Mode::Countdown));
}

void ClockWidget::buildUi()
{
    setObjectName("productionClock");
    // Lets this plain widget paint the background that its style sheet asks for.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::styleSheet("production-clock"));

    // The order must match the Mode values, because onModeChanged() casts the index.
    QComboBox* mode = comboBox({"Countdown", "Countup", "Time of Day"});
    mode->setFixedHeight(20);
    connect(mode, &QComboBox::currentIndexChanged, this, &ClockWidget::onModeChanged);

    m_display->setFont(QFont(installedFontFamily("Consolas"), 36, QFont::Bold));
    m_display->setAlignment(Qt::AlignCenter);
    m_display->setMinimumHeight(64);

    for (QSpinBox* field : {m_minutes, m_seconds}) {
        field->setFixedSize(46, 22);
        connect(field, &QSpinBox::valueChanged, this, &ClockWidget::applyDuration);
    }

    QLabel* title = namedLabel(QString("Clock %1").arg(QChar('A' + m_index)), "title");
    setLayout(column(
        {
            row({title, stretch(), mode}, {.spacing = 6}),
            m_display,
            row({namedLabel("Duration:", "caption"), m_minutes, m_separator, m_seconds, stretch()}, {.spacing = 3}),
            row({grow(m_startStop), grow(m_reset)}, {.spacing = 4}),
        },
        {.spacing = 4, .margins = Margins(8, 6, 8, 6)}));
}

void ClockWidget::onTick()
{
    if (m_mode == Mode::Countdown) {
        // Stays at 0 once it gets there. The timer keeps ticking until the operator stops it, and
        // the display stays marked as expired.
        m_remainingSeconds = std::max(m_remainingSeconds - 1, 0);
        if (m_remainingSeconds == 0)
            setExpired(true);
    } else if (m_mode == Mode::Countup) {
        ++m_elapsedSeconds;
    }
    showValue();
}

void ClockWidget::onStartStop()
{
    // Read before onReset(), which stops the timer. An expired countdown starts again from its
    // full duration, a paused one from where it stood.
    const bool starts = !isRunning();
    if (starts && m_expired)
        onReset();
    setRunning(starts);
}

void ClockWidget::onReset()
{
    setRunning(false);
    setExpired(false);
    m_elapsedSeconds = 0;
    m_remainingSeconds = m_durationSeconds;
    showValue();
}

void ClockWidget::onModeChanged(int modeIndex)
{
    m_mode = Mode(modeIndex);
    for (QWidget* field : std::initializer_list<QWidget*>{m_minutes, m_separator, m_seconds})
        field->setVisible(m_mode == Mode::Countdown);
    for (QPushButton* control : {m_startStop, m_reset})
        control->setVisible(m_mode != Mode::TimeOfDay);

    onReset();
    // Comes after onReset(), which would stop the timer again. The time of day has no buttons and
    // must run by itself.
    setRunning(m_mode == Mode::TimeOfDay);
}

void ClockWidget::applyDuration()
{
    // 2m and 30s give 150. With both fields at 0 the duration is 1 second, so a countdown is never
    // set to nothing.
    m_durationSeconds = std::max(m_minutes->value() * kMinute + m_seconds->value(), 1);
    // A running clock keeps its count; the new duration applies from the next reset. A paused
    // countdown jumps to the new duration.
    if (isRunning())
        return;
    m_remainingSeconds = m_durationSeconds;
    showValue();
}

void ClockWidget::setRunning(bool running)
{
    if (running)
        m_timer.start();
    else
        m_timer.stop();
    m_startStop->setText(running ? "Stop" : "Start");
    theme::setStyleState(m_startStop, "running", running);
}

void ClockWidget::setExpired(bool expired)
{
    m_expired = expired;
    theme::setStyleState(m_display, "expired", expired);
}

QString ClockWidget::valueText() const
{
    if (m_mode == Mode::TimeOfDay)
        return QTime::currentTime().toString("HH:mm:ss");
    return formatClockTime(m_mode == Mode::Countdown ? m_remainingSeconds : m_elapsedSeconds);
}

void ClockWidget::showValue()
{
    m_display->setText(valueText());
    emit clockValueChanged(m_index, m_display->text());
}

} // namespace sorvane
