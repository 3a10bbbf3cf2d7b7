#pragma once

#include "sources/PlayingSource.h"

#include <string>

namespace sorvane {

/// Plays a video, a sound file or a still picture. Without the loop it stays active at the end, on its last picture.
class MediaFileSource final : public PlayingSource {
public:
    MediaFileSource(SourceId id, std::string name, std::string filePath, TimeSource now = steadyNow);
    ~MediaFileSource() override;

    /// Opens the file and decodes its first picture before it returns.
    bool start() override;
    /// Plays @p clip, this file opened already, on another thread for a large one; false for none.
    bool start(std::unique_ptr<MediaClip> clip);

    const std::string& filePath() const { return m_filePath; }

private:
    bool continueAfter(std::unique_ptr<MediaClip>& clip) override;
    QJsonObject ownProperties() const override;

    const std::string m_filePath;
};

} // namespace sorvane
