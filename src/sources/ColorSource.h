/*
 * Serves a still picture of a fixed size, painted when it is first asked for and shared from then
 * on.
 */
#pragma once

#include "sources/BasicSource.h"

#include <QColor>

namespace sorvane {

/// A picture of one colour.
class ColorSource final : public BasicSource {
public:
    ColorSource(SourceId id, std::string name, int width, int height, const QColor& color);

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceInfo info() const override;

    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

private:
    QJsonObject ownProperties() const override;
    void applyProperty(const QString& name, const QJsonValue& value) override;

    const QSize m_size;
    QColor m_color;
    // Empty until the first request, and emptied again by a new colour or by stop().
    FramePtr m_frame;
    // Counts the paintings, not the requests, and goes on across a stop.
    uint64_t m_frameCount = 0;
};

} // namespace sorvane
