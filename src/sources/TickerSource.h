/*
 * Declares the ticker, which holds its settings, its scroll and what it last rendered in one
 * object. The strip and the frame are caches derived from the settings, and the scroll distance
 * outlives them, so a change of colour or size does not restart the text.
 */
#pragma once

#include "core/Time.h"
#include "sources/BasicSource.h"
#include "sources/FramePool.h"

#include <QColor>

#include <memory>

namespace sorvane {

class TickerStrip;

/// A band across a transparent frame, with one line of text that scrolls from right to left.
class TickerSource final : public BasicSource {
public:
    TickerSource(SourceId id, std::string name, int width = 1920, int height = 1080, TimeSource now = steadyNow);
    ~TickerSource() override;

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    // Counts rendered frames, not requests: a frame handed out again adds nothing.
    uint64_t frameCount() const override { return m_frameCount; }
    SourceInfo info() const override;

    QString text() const { return m_settings.text; }
    int scrollSpeed() const { return m_settings.scrollSpeed; }
    int fontSize() const { return m_settings.fontSize; }
    int bandHeight() const { return m_settings.bandHeight; }
    int bandY() const { return m_settings.bandY; }
    QColor textColor() const { return m_settings.textColor; }
    QColor bgColor() const { return m_settings.bgColor; }

    /// Starts the scroll again from the right edge.
    void setText(const QString& text);
    // Pixels per 16 ms, whatever the actual frame rate; a negative speed becomes 0, which holds
    // the text still.
    void setScrollSpeed(int pixelsPerFrame);
    void setFontSize(int points);
    void setBandHeight(int pixels);
    void setBandY(int pixelsFromBottom);
    void setTextColor(const QColor& color);
    void setBgColor(const QColor& color);

private:
    // These initial values also serve as the defaults in the schema.
    struct Settings {
        QString text;
        int scrollSpeed = 3;
        int fontSize = 32;
        int bandHeight = 80;
        int bandY = 0;
        QColor textColor = Qt::white;
        QColor bgColor{20, 20, 20, 200};
    };

    QJsonObject ownProperties() const override;
    void applyProperty(const QString& name, const QJsonValue& value) override;

    void restartScroll();
    void advanceScroll();
    void discardPicture();
    FramePtr render(int offset);

    const QSize m_size;
    // Must stay declared before m_scrolledAt, which the constructor initialises by calling it.
    const TimeSource m_now;
    Settings m_settings;
    double m_scrolled = 0.0; ///< Pixels.
    TimePoint m_scrolledAt;
    // Null until the next acquireFrame() after a change.
    std::unique_ptr<TickerStrip> m_strip;
    FramePool m_pool;
    FramePtr m_frame;
    // The offset m_frame was rendered for, meaningless while that is null.
    int m_frameOffset = 0;
    uint64_t m_frameCount = 0;
};

} // namespace sorvane
