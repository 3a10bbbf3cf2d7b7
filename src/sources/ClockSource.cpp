/*
 * Draws a time as text and keeps handing out the same frame until the text changes or a property
 * is set. Each acquireFrame() of an active source asks displayText() for the current reading and
 * calls render() only when the kept frame does not show it. The timer and the countdown both
 * measure from m_startedAt, which start(), reset() and a change of mode move to now; the time of
 * day comes from the system clock instead.
 */
#include "sources/ClockSource.h"

#include "core/Colors.h"
#include "core/Painting.h"
#include "sources/FrameImage.h"

#include <QDateTime>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace sorvane {
namespace {

constexpr qint64 kSecondMs = 1000;
constexpr qint64 kHourMs = 3600 * kSecondMs;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr qint64 kLongestCountdownMs = 365 * kDayMs;
constexpr int kSmallestFont = 8;
constexpr int kLargestFont = 300;

/// In the order of ClockSource::Mode.
const QStringList kModeWords{"clock", "timer", "countdown"};

/// Unlike a time of day, a span counts its hours on past 23.
QString formatSpan(qint64 milliseconds, QString format)
{
    static const QRegularExpression hours("[Hh]{1,2}(?=([^']*'[^']*')*[^']*$)"); // Outside quoted text.
    // QTime ends at 24 hours, so from one day on the hour letters give way to the full count
    // before the rest is formatted: 90,000,000 ms with "HH:mm:ss" becomes "25:mm:ss" and then
    // 25:00:00.
    if (milliseconds >= kDayMs)
        format.replace(hours, QString::number(milliseconds / kHourMs));
    return QTime::fromMSecsSinceStartOfDay(int(milliseconds % kDayMs)).toString(format);
}

} // namespace

// m_now is declared before m_startedAt, so it is ready when the initialiser calls it.
ClockSource::ClockSource(SourceId id, std::string name, int width, int height, TimeSource now)
    : BasicSource(id, std::move(name)), m_size(usableSize(width, height)), m_now(std::move(now)), m_startedAt(m_now())
{
}

bool ClockSource::start()
{
    // Starting a source that already runs must not set its timer back.
    if (!isActive())
        reset();
    return finishStart(true);
}

void ClockSource::stop()
{
    setState(SourceState::Idle);
    m_frame.reset();
}

FramePtr ClockSource::acquireFrame()
{
    if (!isActive())
        return nullptr;
    if (const QString text = displayText(); !m_frame || text != m_frameText) {
        m_frame = render(text);
        m_frameText = text;
    }
    return m_frame;
}

SourceInfo ClockSource::info() const
{
    return makeInfo(m_size, kRenderFps);
}

void ClockSource::setMode(Mode mode)
{
    if (mode == m_settings.mode || mode < Mode::Clock || mode > Mode::Countdown)
        return;
    m_settings.mode = mode;
    reset();
}

void ClockSource::reset()
{
    m_startedAt = m_now();
}

QString ClockSource::displayText() const
{
    const QString& format = m_settings.formatString;
    if (mode() == Mode::Clock)
        return QDateTime::currentDateTime().toString(format);

    const auto elapsedMs = qint64(millisecondsBetween(m_startedAt, m_now()));
    if (mode() == Mode::Timer)
        return formatSpan(elapsedMs, format);

    // Whole seconds round up, so that zero appears at the moment when the time is over.
    const qint64 leftMs = std::max<qint64>(m_settings.durationMs - elapsedMs, 0);
    // With a duration of 60,000 ms, 1 ms after the start 59,999 + 999 still gives 60 whole
    // seconds, and at the end 0 + 999 gives 0. A format with a z may show milliseconds, so it gets
    // the exact value.
    return formatSpan(format.contains('z') ? leftMs : leftMs + kSecondMs - 1, format);
}

QJsonObject ClockSource::ownProperties() const
{
    // A fresh Settings supplies the defaults, so they follow the initialisers in the header.
    const Settings initial;
    const Settings& current = m_settings;
    return makeSchema({
        {.name = "mode",
         .type = "enum",
         .defaultValue = kModeWords[int(initial.mode)],
         .value = kModeWords[int(current.mode)],
         .values = kModeWords},
        {"formatString", "string", initial.formatString, current.formatString},
        {"durationMs", "int", initial.durationMs, current.durationMs, 0, kDayMs},
        {"fontFamily", "string", initial.fontFamily, current.fontFamily},
        {"fontSize", "int", initial.fontSize, current.fontSize, kSmallestFont, kLargestFont},
        {"textColor", "color", initial.textColor.name(), current.textColor.name()},
        {"bgColor", "color", colorToText(initial.bgColor), colorToText(current.bgColor)},
    });
}

void ClockSource::applyProperty(const QString& name, const QJsonValue& value)
{
    Settings& settings = m_settings;
    // A number is taken as it is and a word by its place in kModeWords, so "timer" gives 1. An
    // unknown word gives -1, which setMode() ignores.
    if (name == "mode")
        setMode(Mode(value.toInt(int(kModeWords.indexOf(value.toString())))));
    else if (name == "formatString")
        settings.formatString = value.toString(settings.formatString);
    else if (name == "durationMs")
        settings.durationMs = std::clamp<qint64>(value.toInteger(settings.durationMs), 0, kLongestCountdownMs);
    else if (name == "fontFamily")
        settings.fontFamily = value.toString(settings.fontFamily);
    else if (name == "fontSize")
        settings.fontSize = std::clamp(value.toInt(settings.fontSize), kSmallestFont, kLargestFont);
    else if (name == "textColor")
        settings.textColor = colorFromText(value.toString(), settings.textColor);
    else if (name == "bgColor")
        settings.bgColor = colorFromText(value.toString(), settings.bgColor);
    // A new font or colour can leave the text the same, and acquireFrame() compares only the text,
    // so the frame must go.
    m_frame.reset();
}

FramePtr ClockSource::render(const QString& text)
{
    QImage canvas = makeCanvas(m_size);
    canvas.fill(m_settings.bgColor);
    {
        // The inner block ends the painter before the canvas is read for the frame.
        QPainter painter(&canvas);
        QFont font(installedFontFamily(m_settings.fontFamily), m_settings.fontSize, QFont::Bold);
        painter.setFont(font);

        // A time with a digit cut off would be misread, so what is too large shrinks to fit.
        const QSizeF needed = painter.fontMetrics().size(0, text).expandedTo({1, 1});
        // For a 400 × 120 picture and a text of 800 × 60 the fit is 0.5, so a font of 48 points
        // becomes 24. The least size of 1 × 1 keeps an empty text from dividing by zero.
        if (const double fit = std::min(m_size.width() / needed.width(), m_size.height() / needed.height()); fit < 1) {
            font.setPointSize(std::max(int(m_settings.fontSize * fit), 1));
            painter.setFont(font);
        }
        painter.setPen(m_settings.textColor);
        painter.drawText(canvas.rect(), Qt::AlignCenter, text);
    }
    const auto frame = frameFromImage(canvas, &m_pool);
    frame->sequence = ++m_frameCount;
    return frame;
}

} // namespace sorvane
