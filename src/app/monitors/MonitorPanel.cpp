/*
 * Lays out one monitor: a header with title, scene name and clip time, the picture below it and a
 * thin progress bar at the bottom. The bus only chooses the title and the object name by which the
 * style sheet can tell the two monitors apart. Scene name and progress are pushed in from outside,
 * and the picture is reached through view().
 */
#include "app/monitors/MonitorPanel.h"

#include "app/monitors/TextureView.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QProgressBar>

#include <algorithm>

namespace sorvane {
namespace {

constexpr QColor kSurround{0x10, 0x11, 0x14};
constexpr QSize kSmallestPicture{256, 144};
constexpr int kHeaderHeight = 26;
constexpr int kProgressSteps = 1000;

QString timeText(int64_t milliseconds)
{
    const int64_t seconds = milliseconds / 1000;
    const QString text = QString::asprintf("%02d:%02d", int(seconds / 60 % 60), int(seconds % 60));
    // 65999 ms are cut to 65 seconds and give "01:05"; 3725000 ms give "02:05" with the hour in
    // front, "1:02:05".
    return seconds < 3600 ? text : QString::number(seconds / 3600) + ':' + text;
}

} // namespace

MonitorPanel::MonitorPanel(Bus bus, QWidget* parent)
    : QWidget(parent),
      m_sceneName(plainLabel()),
      m_time(plainLabel()),
      m_progress(new QProgressBar),
      m_view(new TextureView(kSurround))
{
    setObjectName(bus == Bus::Preview ? "previewMonitor" : "programMonitor");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::styleSheet("monitor"));

    QLabel* title = plainLabel(bus == Bus::Preview ? "PREVIEW" : "PROGRAM");
    title->setObjectName("title");
    m_sceneName->setObjectName("sceneName");
    // However long a name is, both monitors keep the same width.
    m_sceneName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_time->setObjectName("time");
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(false);
    m_view->setMinimumSize(kSmallestPicture);

    QWidget* header = panel(row({title, grow(m_sceneName), m_time}, {.spacing = 12, .margins = {{8, 0, 8, 0}}}));
    header->setFixedHeight(kHeaderHeight);
    setLayout(column({header, grow(m_view), m_progress}, {.spacing = 0, .margins = {{2, 0, 2, 2}}}));
}

void MonitorPanel::showSceneName(const QString& name)
{
    m_sceneName->setText(name);
}

void MonitorPanel::showProgress(const std::optional<MediaProgress>& progress)
{
    // Also keeps a duration of 0 from reaching the division below.
    if (!progress || progress->durationMs <= 0) {
        m_time->setText({});
        m_progress->setValue(0);
        return;
    }
    // A position before the start or past the end is shown as the start or the end.
    const int64_t positionMs = std::clamp<int64_t>(progress->positionMs, 0, progress->durationMs);
    m_time->setText(timeText(positionMs) + " / " + timeText(progress->durationMs));
    // Multiplies before dividing, since the integer quotient alone would be 0 until the end: 30000
    // of 120000 ms gives step 250 of 1000. The product is 64 bits wide, because a clip of an hour
    // already exceeds 32.
    m_progress->setValue(int(positionMs * kProgressSteps / progress->durationMs));
}

} // namespace sorvane
