#include "sources/PlayingSource.h"

#include "sources/media/MediaPlayer.h"

namespace sorvane {

PlayingSource::PlayingSource(SourceId id, std::string name, TimeSource now)
    : BasicSource(id, std::move(name)),
      m_player(std::make_unique<MediaPlayer>([this](auto& clip) { return continueAfter(clip); }, std::move(now)))
{
}

PlayingSource::~PlayingSource() = default;

void PlayingSource::stop()
{
    if (m_opener.joinable())
        m_opener.join();
    m_player->stop();
    setState(SourceState::Idle);
}

bool PlayingSource::play(std::unique_ptr<MediaClip> clip)
{
    const bool plays = clip != nullptr;
    m_player->play(std::move(clip));
    return plays;
}

void PlayingSource::playWhenOpened(std::function<std::unique_ptr<MediaClip>()> open, std::function<void(bool)> played)
{
    if (m_opener.joinable())
        m_opener.join();
    m_opener = std::jthread([this, open = std::move(open), played = std::move(played)] { played(play(open())); });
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
    return m_player->isPaused();
}

size_t PlayingSource::readAudio(float* buffer, size_t maxFloats)
{
    // The mixer drains inputs that are paused or not yet active, which must not cost them any sound.
    return isActive() && !isPaused() ? m_player->readAudio(buffer, maxFloats) : 0;
}

void PlayingSource::setPaused(bool paused)
{
    m_player->setPaused(paused);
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
