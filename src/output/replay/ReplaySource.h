// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "sources/ISource.h"

#include <atomic>

namespace sorvane {

class InstantReplay;

/// An input that shows the instant replay at its playhead, and keeps the last picture while the replay rests.
class ReplaySource : public ISource {
public:
    /// @p replay must outlive the source.
    ReplaySource(SourceId id, std::string name, InstantReplay* replay);

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceState state() const override { return m_state; }
    SourceInfo info() const override;
    QJsonObject propertySchema() const override;
    void setProperty(const QString& name, const QJsonValue& value) override;

private:
    InstantReplay* m_replay;
    std::atomic<SourceState> m_state = SourceState::Idle;
    uint64_t m_frameCount = 0;
    FramePtr m_lastFrame;
};

} // namespace sorvane
