#pragma once

#include "sources/BasicSource.h"

namespace sorvane {

/// A screen-capture input. Its start fails: capturing a screen is not supported on Linux.
class ScreenCaptureSource final : public BasicSource {
public:
    ScreenCaptureSource(SourceId id, std::string name, int screenIndex = 0);

    bool start() override;
    void stop() override { setState(SourceState::Idle); }
    FramePtr acquireFrame() override { return nullptr; }
    uint64_t frameCount() const override { return 0; }
    SourceInfo info() const override { return makeInfo({0, 0}, 0.0); }

private:
    QJsonObject ownProperties() const override;

    const int m_screenIndex;
};

} // namespace sorvane
