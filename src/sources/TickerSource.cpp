/*
 * Draws a scrolling line of text into frames when they are asked for. The setters change the
 * settings and, where the look is affected, drop the cached strip and frame; the next
 * acquireFrame() rebuilds them, so several changes in a row cost one rebuild. The scroll is a
 * distance in pixels, brought up to date from the clock, and a new frame is rendered when its
 * whole-pixel offset changes.
 */
#include "sources/TickerSource.h"

#include "core/Colors.h"
#include "sources/TickerStrip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorvane {
namespace {

/// The speed counts in render ticks, but the scroll follows the time: asking for a frame twice does not hurry it.
constexpr double kTickMs = 16.0;

constexpr int kSmallestFont = 8;
// The setter accepts more than the 200 that the schema gives as its maximum.
constexpr int kLargestFont = 500;
constexpr int kThinnestBand = 20;

} // namespace

TickerSource::TickerSource(SourceId id, std::string name, int width, int height, TimeSource now)
    : BasicSource(id, std::move(name)), m_size(usableSize(width, height)), m_now(std::move(now)), m_scrolledAt(m_now())
{
    setCategory("Ticker");
}

// Defined here, where TickerStrip is complete, as its unique_ptr needs to delete it.
TickerSource::~TickerSource() = default;

bool TickerSource::start()
{
    // Starting an active ticker must not make its text jump back.
    if (!isActive())
        restartScroll();
    return finishStart(true);
}

void TickerSource::stop()
{
    setState(SourceState::Idle);
    discardPicture();
}

FramePtr TickerSource::acquireFrame()
{
    if (!isActive())
        return nullptr;
    if (!m_strip) {
        // A band taller than the picture is cut to it, which also bounds the tiles the strip
        // paints.
        const QSize window(m_size.width(), std::min(bandHeight(), m_size.height()));
        m_strip = std::make_unique<TickerStrip>(text(), fontSize(), window, textColor(), bgColor());
    }
    advanceScroll();
    // Needs the strip, whose period depends on the text and font. Wrapping keeps the offset within
    // one pass of the text.
    m_scrolled = std::fmod(m_scrolled, m_strip->period());

    // Without text the band looks the same at any offset, so one frame serves until a setting
    // changes.
    const int offset = text().isEmpty() ? 0 : int(m_scrolled);
    if (!m_frame || offset != m_frameOffset) {
        m_frame = render(offset);
        m_frameOffset = offset;
    }
    return m_frame;
}

SourceInfo TickerSource::info() const
{
    return makeInfo(m_size, kRenderFps);
}

void TickerSource::setText(const QString& text)
{
    m_settings.text = text;
    restartScroll();
    discardPicture();
}

void TickerSource::setScrollSpeed(int pixelsPerFrame)
{
    // The time since the last frame still counts at the old speed. Going from 3 to 10 after 160 ms
    // adds 30 pixels; without this call the next frame would add 100 and the text would jump.
    advanceScroll();
    m_settings.scrollSpeed = std::max(pixelsPerFrame, 0);
}

void TickerSource::setFontSize(int points)
{
    m_settings.fontSize = std::clamp(points, kSmallestFont, kLargestFont);
    discardPicture();
}

void TickerSource::setBandHeight(int pixels)
{
    m_settings.bandHeight = std::max(pixels, kThinnestBand);
    discardPicture();
}

void TickerSource::setBandY(int pixelsFromBottom)
{
    // Has no upper limit here; render() cuts it to the height of the frame.
    m_settings.bandY = std::max(pixelsFromBottom, 0);
    discardPicture();
}

void TickerSource::setTextColor(const QColor& color)
{
    m_settings.textColor = color;
    discardPicture();
}

void TickerSource::setBgColor(const QColor& color)
{
    m_settings.bgColor = color;
    discardPicture();
}

QJsonObject TickerSource::ownProperties() const
{
    const Settings initial;
    // The member pointer reads the same field twice, from fresh settings for the default and from
    // the current ones for the value.
    const auto number = [&](const char* name, int Settings::*field, int min, int max) {
        return PropertyDescription{name, "int", initial.*field, m_settings.*field, min, max};
    };
    const auto color = [&](const char* name, QColor Settings::*field) {
        return PropertyDescription{name, "color", colorToText(initial.*field), colorToText(m_settings.*field)};
    };
    return makeSchema({
        {.name = "text", .type = "string", .defaultValue = initial.text, .value = text()},
        number("scrollSpeed", &Settings::scrollSpeed, 0, 30),
        number("fontSize", &Settings::fontSize, kSmallestFont, 200),
        number("bandHeight", &Settings::bandHeight, kThinnestBand, 400),
        number("bandY", &Settings::bandY, 0, 1000),
        color("textColor", &Settings::textColor),
        color("bgColor", &Settings::bgColor),
    });
}

void TickerSource::applyProperty(const QString& name, const QJsonValue& value)
{
    // Other types are ignored, since toString() would turn them into an empty text. The numbers
    // below fall back to their current value instead.
    if (name == "text" && value.isString())
        setText(value.toString());
    else if (name == "scrollSpeed")
        setScrollSpeed(value.toInt(scrollSpeed()));
    else if (name == "fontSize")
        setFontSize(value.toInt(fontSize()));
    else if (name == "bandHeight")
        setBandHeight(value.toInt(bandHeight()));
    else if (name == "bandY")
        setBandY(value.toInt(bandY()));
    else if (name == "textColor")
        setTextColor(colorFromText(value.toString(), textColor()));
    else if (name == "bgColor")
        setBgColor(colorFromText(value.toString(), bgColor()));
}

void TickerSource::restartScroll()
{
    m_scrolled = 0.0;
    m_scrolledAt = m_now();
}

void TickerSource::advanceScroll()
{
    const TimePoint now = m_now();
    // At speed 3, 40 ms add 7.5 pixels. The fraction is kept, so slow speeds do not stall when
    // frames are asked for often.
    m_scrolled += scrollSpeed() * millisecondsBetween(m_scrolledAt, now) / kTickMs;
    m_scrolledAt = now;
}

void TickerSource::discardPicture()
{
    m_strip.reset();
    m_frame.reset();
}

FramePtr TickerSource::render(int offset)
{
    const auto frame = m_pool.acquireFrame(m_size.width(), m_size.height());
    const auto stride = size_t(frame->stride);
    // Rows count from the bottom of the picture. In a frame of 1080 rows, a bandY of 1050 and a
    // band of 80 leave 1050 clear rows below, 30 rows of band and none above; a bandY of 2000
    // leaves no band at all.
    const int below = std::min(bandY(), frame->height);
    const int rows = std::min(bandHeight(), frame->height - below);
    uint8_t* const band = frame->data.get() + size_t(below) * stride;

    // The two fills and the copy between them cover every row, so nothing the buffer held before
    // shows through.
    std::memset(frame->data.get(), 0, size_t(below) * stride);
    m_strip->copyWindow(offset, rows, band, stride);
    std::memset(band + size_t(rows) * stride, 0, size_t(frame->height - below - rows) * stride);
    frame->sequence = ++m_frameCount;
    return frame;
}

} // namespace sorvane
