#pragma once

#include "sources/AVFrameBundle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

namespace sorvane {

/// Straight-alpha RGBA, bottom row first. The pixels may be kept.
struct DecodedVideoFrame {
    PixelBuffer data;
    int width = 0;
    int height = 0;
    int stride = 0;    ///< Bytes per row; a multiple of 64, so it may exceed width × 4.
    int64_t ptsUs = 0; ///< From the start of the file.
    int64_t durationUs = 0;
    PixelFormat format = PixelFormat::Rgba8;
    bool opaque = false; ///< The file's pictures carry no alpha.
};

/// Interleaved stereo at 48 kHz. The samples are valid only during the callback.
struct DecodedAudioFrame {
    static constexpr int kChannels = 2;
    static constexpr int kSampleRate = 48000;

    std::span<const float> samples;
    int64_t ptsUs = 0; ///< From the start of the file.
};

/// Demultiplexes and decodes a file or a stream URL, as fast as it is asked to. One thread at a time.
class MediaDecoder {
public:
    enum class Streams { Both, VideoOnly, AudioOnly };

    using VideoCallback = std::function<void(const DecodedVideoFrame&)>;
    using AudioCallback = std::function<void(const DecodedAudioFrame&)>;

    MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;
    ~MediaDecoder();

    /// False when @p url has none of @p streams in a form that can be decoded; errorText() then says why.
    /// Once @p stop is requested, FFmpeg gives up wherever it waits in a loop of its own: for a peer, or between
    /// reads. A system call that blocks (opening a FIFO, reading a mount that hangs) still holds the caller.
    bool open(const std::string& url, Streams streams = Streams::Both, std::stop_token stop = {});
    void close();
    bool isOpen() const { return m_input != nullptr; }
    const std::string& errorText() const { return m_error; }

    void setVideoCallback(VideoCallback callback) { m_onVideo = std::move(callback); }
    void setAudioCallback(AudioCallback callback) { m_onAudio = std::move(callback); }

    /// Calls one of the callbacks once, with the next frame. False at the end of the file. Damaged packets are skipped.
    bool readNextFrame();

    /// Goes to the last key frame at or before @p positionUs.
    bool seek(int64_t positionUs);

    /// For a reader that has fallen behind: pictures that are over by @p positionUs are left out, which saves their
    /// conversion. One in every few still arrives, and so does the last.
    void skipVideoBefore(int64_t positionUs);

    /// Whether the file has such a stream, be it decoded or not.
    bool hasVideo() const;
    bool hasAudio() const;

    /// Each 0 when unknown.
    int width() const;
    int height() const;
    double fps() const;
    int64_t durationUs() const;

private:
    struct Input;

    bool fail(std::string reason);

    std::unique_ptr<Input> m_input;
    VideoCallback m_onVideo;
    AudioCallback m_onAudio;
    std::string m_error;
};

} // namespace sorvane
