#include "sources/PlayingSource.h"

#include "core/LooseThread.h"
#include "sources/FFmpegMessages.h"
#include "sources/media/MediaPlayer.h"

#include <mutex>
#include <thread>
#include <utility>

namespace sorvane {

/// What an opening thread shares with its source, which may let go of it before the file has opened.
struct PlayingSource::Opening {
    std::mutex mutex;
    std::stop_source stop;
    bool delivered = false; ///< What was opened has gone to the player, or the source has let go of it.
};

PlayingSource::PlayingSource(SourceId id, std::string name, TimeSource now)
    : BasicSource(id, std::move(name)),
      m_player(std::make_unique<MediaPlayer>([this](auto& clip) { return continueAfter(clip); }, std::move(now)))
{
}

PlayingSource::~PlayingSource() = default;

void PlayingSource::stop()
{
    abandonOpening();
    m_player->stop();
    setState(SourceState::Idle);
}

bool PlayingSource::play(std::unique_ptr<MediaClip> clip)
{
    const bool plays = clip != nullptr;
    m_player->play(std::move(clip));
    return plays;
}

void PlayingSource::playWhenOpened(std::function<std::unique_ptr<MediaClip>(std::stop_token)> open,
                                   std::function<void(bool)> played)
{
    abandonOpening();
    m_opening = std::make_shared<Opening>();
    // Not joined: a file may never open (a FIFO, a mount that hangs), and nobody who removes the input may wait on
    // it. Once abandoned, the thread touches nothing but what it holds, and ends as soon as the opening gives up.
    std::thread([this, opening = m_opening, open = std::move(open), played = std::move(played)]() mutable {
        const LooseThread loose;
        silenceFFmpegMessagesOnThisThread(opening->stop.get_token());
        {
            auto clip = open(opening->stop.get_token());
            const std::scoped_lock lock(opening->mutex);
            if (!std::exchange(opening->delivered, true)) {
                // The player is the GUI thread's again once the lock is free, a pause asked meanwhile included.
                const bool plays = play(std::move(clip));
                if (m_pauseWhenOpened.exchange(false))
                    m_player->setPaused(true);
                played(plays);
            }
            clip.reset();
            open = nullptr;
            played = nullptr;
        }
    }).detach();
}

void PlayingSource::setPaused(bool paused)
{
    if (m_opening) {
        const std::scoped_lock lock(m_opening->mutex);
        if (!m_opening->delivered) {
            m_pauseWhenOpened = paused;
            return;
        }
    }
    m_player->setPaused(paused);
}

void PlayingSource::abandonOpening()
{
    const std::shared_ptr<Opening> opening = std::exchange(m_opening, nullptr);
    if (!opening)
        return;
    const std::scoped_lock lock(opening->mutex);
    if (!std::exchange(opening->delivered, true))
        opening->stop.request_stop();
    m_pauseWhenOpened = false;
}

FramePtr PlayingSource::acquireFrame()
{
    return m_player->timeline().currentPicture();
}

uint64_t PlayingSource::frameCount() const
{
    return m_player->timeline().picturesShown();
}

SourceInfo PlayingSource::info() const
{
    return makeInfo(pictureSize(), pictureRate());
}

QSize PlayingSource::pictureSize() const
{
    return m_player->timeline().currentRun().size;
}

double PlayingSource::pictureRate() const
{
    return m_player->timeline().currentRun().fps;
}

bool PlayingSource::isPaused() const
{
    return m_player->isPaused() || m_pauseWhenOpened;
}

size_t PlayingSource::readAudio(float* buffer, size_t maxFloats)
{
    // The mixer drains inputs that are paused or not yet active, which must not cost them any sound.
    return isActive() && !isPaused() ? m_player->readAudio(buffer, maxFloats) : 0;
}

int64_t PlayingSource::positionMs() const
{
    return m_player->timeline().positionUs() / 1000;
}

int64_t PlayingSource::durationMs() const
{
    return m_player->timeline().currentRun().durationUs / 1000;
}

PropertyDescription PlayingSource::loopProperty() const
{
    return {.name = "loop", .type = "bool", .defaultValue = false, .value = loop()};
}

PropertyDescription PlayingSource::pausedProperty() const
{
    return {.name = "paused", .type = "bool", .defaultValue = false, .value = isPaused()};
}

void PlayingSource::applyProperty(const QString& name, const QJsonValue& value)
{
    if (name == "loop")
        setLoop(value.toBool(loop()));
    else if (name == "paused")
        setPaused(value.toBool(isPaused()));
}

} // namespace sorvane
