#include "sources/MediaFileSource.h"

#include "core/Logger.h"
#include "sources/media/MediaClip.h"

namespace sorvane {

MediaFileSource::MediaFileSource(SourceId id, std::string name, std::string filePath, TimeSource now)
    : PlayingSource(id, std::move(name), std::move(now)), m_filePath(std::move(filePath))
{
}

MediaFileSource::~MediaFileSource()
{
    stop();
}

bool MediaFileSource::start()
{
    return isActive() || start(MediaClip::open(m_filePath));
}

bool MediaFileSource::start(std::unique_ptr<MediaClip> clip)
{
    if (isActive())
        return true;
    setState(SourceState::Starting);
    if (!play(std::move(clip)))
        return finishStart(false);

    const SourceInfo playing = info();
    Logger::get()->info("MediaFileSource: started '{}' (id={}, size={}x{}, fps={:.2f}, durationMs={})", name(), id(),
                        playing.width, playing.height, playing.fps, durationMs());
    return finishStart(true);
}

bool MediaFileSource::continueAfter(std::unique_ptr<MediaClip>& clip)
{
    return loop() && clip->rewind();
}

QJsonObject MediaFileSource::ownProperties() const
{
    const QString path = QString::fromStdString(m_filePath);
    return makeSchema({
        {.name = "filePath", .type = "string", .defaultValue = path, .value = path, .readOnly = true},
        loopProperty(),
        pausedProperty(),
    });
}

} // namespace sorvane
