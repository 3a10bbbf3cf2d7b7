#pragma once

#include "core/FileDescriptor.h"
#include "sources/MediaDecoder.h"

#include <QSize>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace sorvane {

/// An open media file whose pictures and sound are read independently. Each has its own MediaDecoder, so the sound
/// can run ahead however the file is interleaved, and nothing has to be queued. One thread at a time.
class MediaClip {
public:
    /// Decodes as far as the first picture and the first sound. Empty, with a log line, when there is neither.
    /// @p stop gives up as far as MediaDecoder::open() can, and then nothing is logged.
    static std::unique_ptr<MediaClip> open(const std::string& path, std::stop_token stop = {});

    /// open() of the file that @p file holds open, which @p path names in the log: the clip reads that file, and
    /// never another that the path may name later, and it keeps the descriptor for as long as it plays.
    static std::unique_ptr<MediaClip> open(FileDescriptor file, const std::string& path, std::stop_token stop = {});

    /// @p source is what the decoders open, @p path what the log names.
    explicit MediaClip(std::string path, std::string source = {});

    /// Empty after the last. Pictures that are over by @p nowUs may be left out.
    std::optional<DecodedVideoFrame> takePicture(int64_t nowUs);

    /// The same sound until dropSound(); null after the last.
    const DecodedAudioFrame* peekSound();
    void dropSound() { m_sound.reset(); }

    bool isFinished() const { return m_video.ended && m_audio.ended; }

    /// Whether it has turned out to be one picture and nothing else.
    bool isStill() const { return isFinished() && m_picturesTaken == 1 && !m_audio.firstPtsUs; }

    /// Back to the start. A clip that fails to stays finished for good.
    bool rewind();

    bool hasPictures() const { return m_video.firstPtsUs.has_value(); }
    QSize size() const { return {m_video.decoder.width(), m_video.decoder.height()}; }
    double fps() const { return m_video.decoder.fps(); }
    int64_t durationUs() const;

private:
    static std::unique_ptr<MediaClip> openTracks(std::unique_ptr<MediaClip> clip, std::stop_token stop);

    struct Track {
        const MediaDecoder::Streams streams;
        MediaDecoder decoder;
        std::optional<int64_t> firstPtsUs;
        int64_t lastPtsUs = 0;
        bool ended = true;

        bool advance();
        bool open(const std::string& path, std::stop_token stop = {});
        bool rewind(const std::string& path);
    };

    const std::string m_path;
    const std::string m_source;
    FileDescriptor m_file; ///< Before the tracks, so that it is closed after them.
    Track m_video{.streams = MediaDecoder::Streams::VideoOnly};
    Track m_audio{.streams = MediaDecoder::Streams::AudioOnly};
    std::optional<DecodedVideoFrame> m_picture;
    std::optional<DecodedAudioFrame> m_sound;
    int64_t m_picturesTaken = 0;
    bool m_lost = false;
};

} // namespace sorvane
