/*
 * Reads one file through two decoders, one for pictures and one for sound, with at most one
 * decoded frame of each waiting here. Reading a frame runs a callback that stores it and notes its
 * time. Opening decodes the first frame of each track, which shows at once whether the file has
 * anything to play. Rewinding brings those first frames back.
 */
#include "sources/media/MediaClip.h"

#include "core/Logger.h"
#include "core/Secrets.h"

#include <algorithm>
#include <utility>

namespace sorvane {
namespace {

QString printable(const std::string& path)
{
    return maskSecrets(QString::fromStdString(path));
}

} // namespace

bool MediaClip::Track::advance()
{
    ended = ended || !decoder.readNextFrame();
    return !ended;
}

bool MediaClip::Track::open(const std::string& path, std::stop_token stop)
{
    ended = !decoder.open(path, streams, std::move(stop));
    if (advance())
        firstPtsUs = lastPtsUs;
    return !ended;
}

bool MediaClip::Track::rewind(const std::string& path)
{
    // A track that never gave a frame has nothing to return to, and must not make the whole clip's
    // rewind fail.
    if (!firstPtsUs)
        return true;
    // Not every container can seek, or lands on its very first frame when it does.
    ended = !decoder.seek(0);
    // The first frame must come back with the time it had before; otherwise the file is opened
    // anew.
    return (advance() && lastPtsUs == firstPtsUs) || open(path);
}

MediaClip::MediaClip(std::string path, std::string source)
    : m_path(std::move(path)), m_source(source.empty() ? m_path : std::move(source))
{
    m_video.decoder.setVideoCallback([this](const DecodedVideoFrame& picture) {
        m_picture = picture;
        m_video.lastPtsUs = picture.ptsUs;
    });
    m_audio.decoder.setAudioCallback([this](const DecodedAudioFrame& sound) {
        m_sound = sound;
        m_audio.lastPtsUs = sound.ptsUs;
    });
}

std::unique_ptr<MediaClip> MediaClip::open(FileDescriptor file, const std::string& path, std::stop_token stop)
{
    // The system's name for the open file reaches it whatever its path names by now.
    auto clip = std::make_unique<MediaClip>(path, "/proc/self/fd/" + std::to_string(file.get()));
    // Must precede openTracks(), since the decoders open the file through its descriptor number,
    // as does a later rewind() that has to reopen it.
    clip->m_file = std::move(file);
    return openTracks(std::move(clip), std::move(stop));
}

std::unique_ptr<MediaClip> MediaClip::open(const std::string& path, std::stop_token stop)
{
    return openTracks(std::make_unique<MediaClip>(path), std::move(stop));
}

std::unique_ptr<MediaClip> MediaClip::openTracks(std::unique_ptr<MediaClip> clip, std::stop_token stop)
{
    const std::string& path = clip->m_path;
    const MediaDecoder& video = clip->m_video.decoder;
    const MediaDecoder& audio = clip->m_audio.decoder;
    const bool hasPictures = clip->m_video.open(clip->m_source, stop);
    // A file that opened for pictures and reports no sound is not opened twice; one that did not
    // open for pictures is still tried for sound.
    const bool hasSound =
        !stop.stop_requested() && (!video.isOpen() || video.hasAudio()) && clip->m_audio.open(clip->m_source, stop);

    if (stop.stop_requested())
        return nullptr;
    if (!hasPictures && !hasSound) {
        Logger::get()->error("MediaClip: cannot play '{}': {}", printable(path),
                             video.isOpen() || audio.isOpen() ? "no frame can be decoded" : video.errorText());
        return nullptr;
    }
    if (!hasPictures && audio.hasVideo())
        Logger::get()->warn("MediaClip: the picture of '{}' cannot be decoded", printable(path));
    if (!hasSound && video.hasAudio())
        Logger::get()->warn("MediaClip: the sound of '{}' cannot be decoded", printable(path));
    return clip;
}

std::optional<DecodedVideoFrame> MediaClip::takePicture(int64_t nowUs)
{
    m_video.decoder.skipVideoBefore(nowUs);
    // A picture left by open() or rewind() goes out first, however late it is.
    if (m_picture || m_video.advance())
        ++m_picturesTaken;
    return std::exchange(m_picture, std::nullopt);
}

const DecodedAudioFrame* MediaClip::peekSound()
{
    return m_sound || m_audio.advance() ? &*m_sound : nullptr;
}

bool MediaClip::rewind()
{
    if (m_lost)
        return false;
    if (m_video.rewind(m_source) && m_audio.rewind(m_source))
        return true;

    Logger::get()->error("MediaClip: cannot return to the start of '{}'", printable(m_path));
    // One track may already be back at its start, so both are ended and their waiting frames
    // dropped.
    m_lost = m_video.ended = m_audio.ended = true;
    m_picture.reset();
    m_sound.reset();
    return false;
}

int64_t MediaClip::durationUs() const
{
    return std::max(m_video.decoder.durationUs(), m_audio.decoder.durationUs());
}

} // namespace sorvane
