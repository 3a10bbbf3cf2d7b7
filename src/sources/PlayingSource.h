#pragma once

#include "core/Time.h"
#include "sources/BasicSource.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace sorvane {

class MediaClip;
class MediaPlayer;

/// What the inputs that play media files share: one player, with its decode thread, pause and loop flag.
/// A derived class must call stop() in its destructor, since the decode thread calls into it.
class PlayingSource : public BasicSource {
public:
    /// @p now is also called from the decode thread.
    PlayingSource(SourceId id, std::string name, TimeSource now);
    ~PlayingSource() override;

    void stop() final;
    FramePtr acquireFrame() final;
    uint64_t frameCount() const final;
    SourceInfo info() const final;
    bool isPaused() const final;
    size_t readAudio(float* buffer, size_t maxFloats) final;

    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    /// Pauses the playing file, or the one still opening as soon as it plays; without one it does nothing.
    void setPaused(bool paused);

    /// Of the playing file.
    int64_t positionMs() const;
    int64_t durationMs() const;

protected:
    /// Asked on the decode thread shortly before @p clip ends, and for as long as the answer is no.
    /// To play on, rewind or replace it and return true.
    virtual bool continueAfter(std::unique_ptr<MediaClip>& clip) = 0;

    /// Handles "loop" and "paused".
    void applyProperty(const QString& name, const QJsonValue& value) override;
    /// Size and rate of what plays, for any thread.
    QSize pictureSize() const;
    double pictureRate() const;

    PropertyDescription loopProperty() const;
    PropertyDescription pausedProperty() const;

    /// Plays @p clip in place of whatever plays, or nothing for an empty one. Returns whether something plays.
    bool play(std::unique_ptr<MediaClip> clip);

    /// Runs @p open on a thread of its own and plays what it gives; @p played then hears on that thread whether
    /// something plays. Opening a large file decodes its first picture, which would hold the caller for as long.
    /// stop() waits for neither: it asks @p open to give up and lets go of what it still brings.
    void playWhenOpened(std::function<std::unique_ptr<MediaClip>(std::stop_token)> open,
                        std::function<void(bool)> played);

private:
    struct Opening;

    void abandonOpening();

    std::atomic<bool> m_loop{false};
    std::atomic<bool> m_pauseWhenOpened{false};
    const std::unique_ptr<MediaPlayer> m_player;
    std::shared_ptr<Opening> m_opening;
};

} // namespace sorvane
