/*
 * Plays one media file by handing a MediaClip to PlayingSource. The clip is opened either inside
 * start() or in the background, and both ways meet in finishOpening(), which settles the state and
 * logs the result. At the end of the clip continueAfter() decides whether it plays again.
 */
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
    // A second call during a background opening must not begin another.
    if (isActive() || state() == SourceState::Starting)
        return true;
    if (m_opensInBackground) {
        setState(SourceState::Starting);
        // The path and name are captured by value, so the opening does not depend on later changes
        // to this object's name.
        playWhenOpened([path = m_filePath](std::stop_token stop) { return MediaClip::open(path, std::move(stop)); },
                       [this, name = name()](bool plays) { finishOpening(plays, name); });
        return true;
    }
    return start(MediaClip::open(m_filePath));
}

bool MediaFileSource::start(std::unique_ptr<MediaClip> clip)
{
    if (isActive())
        return true;
    setState(SourceState::Starting);
    return finishOpening(play(std::move(clip)), name());
}

bool MediaFileSource::finishOpening(bool plays, const std::string& name)
{
    if (!plays)
        return finishStart(false);
    const QSize size = pictureSize();
    Logger::get()->info("MediaFileSource: started '{}' (id={}, size={}x{}, fps={:.2f}, durationMs={})", name, id(),
                        size.width(), size.height(), pictureRate(), durationMs());
    return finishStart(true);
}

bool MediaFileSource::continueAfter(std::unique_ptr<MediaClip>& clip)
{
    // Without the loop the clip is not rewound; a failed rewind ends playback too.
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
