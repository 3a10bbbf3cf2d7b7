#pragma once

#include "sources/BasicSource.h"

#include <string>
#include <vector>

namespace sorvane {

/// A camera input. Cameras are reached through libavdevice's "dshow" format, which Linux does not have, so none is
/// listed and the start fails.
class CameraSource final : public BasicSource {
public:
    CameraSource(SourceId id, std::string name, std::string deviceName);

    static std::vector<std::string> listDevices();

    bool start() override;
    void stop() override { setState(SourceState::Idle); }
    FramePtr acquireFrame() override { return nullptr; }
    uint64_t frameCount() const override { return 0; }
    SourceInfo info() const override { return makeInfo({0, 0}, 0.0); }

    const std::string& deviceName() const { return m_deviceName; }

private:
    QJsonObject ownProperties() const override;

    const std::string m_deviceName;
};

} // namespace sorvane
