#pragma once

#include "core/Time.h"
#include "sources/BasicSource.h"

#include <atomic>
#include <memory>
#include <string>

namespace sorvane {

class MediaPlayer;

/// Plays a video, a sound file or a still picture. Without the loop it stays active at the end, on its last picture.
class MediaFileSource final : public BasicSource {
public:
    /// @p now is also called from the decode thread.
    MediaFileSource(SourceId id, std::string name, std::string filePath, TimeSource now = steadyNow);
    ~MediaFileSource() override;

    /// Opens the file and decodes its first picture before it returns.
    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override;
    SourceInfo info() const override;
    bool isPaused() const override;
    size_t readAudio(float* buffer, size_t maxFloats) override;

    const std::string& filePath() const { return m_filePath; }

    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    void setPaused(bool paused);

    int64_t positionMs() const;
    int64_t durationMs() const;

private:
    QJsonObject ownProperties() const override;
    void applyProperty(const QString& name, const QJsonValue& value) override;

    const std::string m_filePath;
    std::atomic<bool> m_loop{false};
    const std::unique_ptr<MediaPlayer> m_player;
};

} // namespace sorvane
