#pragma once

#include "sources/PlayingSource.h"

#include <string>

namespace sorvane {

/// Plays a video, a sound file or a still picture. Without the loop it stays active at the end, on its last picture.
class MediaFileSource final : public PlayingSource {
public:
    MediaFileSource(SourceId id, std::string name, std::string filePath, TimeSource now = steadyNow);
    ~MediaFileSource() override;

    /// Opens the file and decodes its first picture before it returns, unless it opens in the background: then the
    /// source is starting until it has, and true means only that the opening is under way.
    bool start() override;
    /// Plays @p clip, this file opened already, on another thread for a large one; false for none.
    bool start(std::unique_ptr<MediaClip> clip);

    /// For inputs that the operator adds during a show, whose first picture may take longer than a frame to decode.
    void setOpensInBackground(bool background) { m_opensInBackground = background; }

    const std::string& filePath() const { return m_filePath; }

private:
    bool continueAfter(std::unique_ptr<MediaClip>& clip) override;
    /// @p name as it was when the opening began: the operator may rename the input meanwhile.
    bool finishOpening(bool plays, const std::string& name);
    QJsonObject ownProperties() const override;

    const std::string m_filePath;
    bool m_opensInBackground = false;
};

} // namespace sorvane
