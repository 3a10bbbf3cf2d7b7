#pragma once

#include "core/Time.h"
#include "sources/BasicSource.h"
#include "sources/FramePool.h"

#include <QColor>

namespace sorvane {

/// Shows the time of day, a timer or a countdown. Its look is set through its properties: "mode" (a word or a
/// number), "formatString", "durationMs", "fontFamily", "fontSize", "textColor" and "bgColor".
class ClockSource final : public BasicSource {
public:
    enum class Mode { Clock = 0, Timer = 1, Countdown = 2 };

    ClockSource(SourceId id, std::string name, int width = 400, int height = 120, TimeSource now = steadyNow);

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceInfo info() const override;

    Mode mode() const { return m_settings.mode; }

    /// Another mode starts its timer from now. A number that is no mode is ignored.
    void setMode(Mode mode);

    /// Starts the timer or the countdown again from now.
    void reset();

    /// What the picture reads at this moment.
    QString displayText() const;

private:
    struct Settings {
        Mode mode = Mode::Clock;
        QString formatString = "HH:mm:ss";
        qint64 durationMs = 60'000;
        QString fontFamily = "Courier New";
        int fontSize = 48;
        QColor textColor = Qt::white;
        QColor bgColor{0, 0, 0, 0};
    };

    QJsonObject ownProperties() const override;
    void applyProperty(const QString& name, const QJsonValue& value) override;
    FramePtr render(const QString& text);

    const QSize m_size;
    const TimeSource m_now;
    Settings m_settings;
    TimePoint m_startedAt;
    FramePool m_pool{2};
    FramePtr m_frame;
    QString m_frameText;
    uint64_t m_frameCount = 0;
};

} // namespace sorvane
