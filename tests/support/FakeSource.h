/*
 * Implements ISource without capturing or decoding: show() converts an image into the current
 * frame, and acquireFrame() hands out that same frame until the next show(). Tests steer it and
 * read what was asked of it through the public fields. Of these only the state is atomic, so the
 * frame, counters and properties must not be used from several threads at once.
 */
#pragma once

#include "sources/FrameImage.h"
#include "sources/ISource.h"
#include "sources/RenderTick.h"

#include <QJsonObject>

#include <atomic>

namespace sorvane::test {

/// An input that shows whatever picture the test gives it and remembers the properties set on it.
class FakeSource : public ISource {
public:
    explicit FakeSource(SourceId id, std::string name = "Fake", const QImage& picture = {})
        : ISource(id, std::move(name))
    {
        // This counts too, so frameCount() is 1 from the start, even with a null picture.
        show(picture);
    }

    void show(const QImage& picture)
    {
        frame = frameFromImage(picture);
        ++m_frameCount;
    }

    bool start() override
    {
        currentState = SourceState::Active;
        return true;
    }

    void stop() override { currentState = SourceState::Idle; }

    FramePtr acquireFrame() override
    {
        ++acquisitions;
        // Counts the part of the acquisitions made while a render tick is asking.
        acquisitionsByTick += RenderTick::isAsking() ? 1 : 0;
        return frame;
    }

    uint64_t frameCount() const override { return m_frameCount; }
    SourceState state() const override { return currentState; }
    SourceInfo info() const override { return {id(), name(), frame ? frame->width : 0, frame ? frame->height : 0, 30}; }
    QJsonObject propertySchema() const override { return schema; }
    void setProperty(const QString& name, const QJsonValue& value) override { properties.insert(name, value); }

    std::atomic<SourceState> currentState = SourceState::Active;
    FramePtr frame;
    int acquisitions = 0;
    int acquisitionsByTick = 0;
    QJsonObject schema;
    QJsonObject properties;

private:
    uint64_t m_frameCount = 0;
};

} // namespace sorvane::test
