/*
 * Reads packets from a file or URL through FFmpeg and turns them into RGBA pictures and stereo
 * sound, handed to callbacks. All state of an open file lives in Input, which open() installs only
 * once everything has worked. readNextFrame() first asks the decoders for finished output and
 * feeds them another packet only when neither has some. At the end of the file the decoders are
 * flushed, and reading goes on until both are drained. seek() resets the state that belongs to the
 * old position.
 */
#include "sources/MediaDecoder.h"

#include "core/Logger.h"
#include "core/Secrets.h"
#include "sources/FFmpeg.h"
#include "sources/media/PictureConverter.h"
#include "sources/media/SoundConverter.h"
#include "sources/media/StreamDecoder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace sorvane {
namespace {

// Seven pictures that are over may be dropped in a row; the eighth is converted anyway, so a
// reader that stays behind still sees movement.
constexpr int kMostSkippedInARow = 7;
constexpr int64_t kSkipNothing = std::numeric_limits<int64_t>::min();
constexpr int64_t kRewindMarginUs = 1'000'000;
constexpr int64_t kPeerTimeoutUs = 5'000'000;

// A result other than 0 makes FFmpeg abandon the operation it is waiting in.
int isStopRequested(void* stop)
{
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

// FFmpeg keeps the address of the stop token, so the token must outlive the opened file. That is
// why open() moves it into Input first.
int openInput(const std::string& url, const std::stop_token& stop, ffmpeg::InputContext& file)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "pattern_type", "none", 0); // "50%d.png" is one picture, not a sequence.
    av_dict_set_int(&options, "rw_timeout", kPeerTimeoutUs, 0);
    // Allocated by hand because the interrupt callback must be in place before the opening starts
    // to wait.
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return AVERROR(ENOMEM);
    opened->interrupt_callback = {&isStopRequested, const_cast<std::stop_token*>(&stop)};
    const int result = avformat_open_input(&opened, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed opening has freed the context and set the pointer to null, so this takes ownership
    // only of a live one.
    file.reset(opened);
    return result < 0 ? result : avformat_find_stream_info(opened, nullptr);
}

AVStream* bestStream(AVFormatContext& file, AVMediaType type)
{
    const int index = av_find_best_stream(&file, type, -1, -1, nullptr, 0);
    return index < 0 ? nullptr : file.streams[index];
}

} // namespace

struct MediaDecoder::Input {
    std::unique_ptr<StreamDecoder> decode(AVStream* stream)
    {
        auto decoder = stream ? StreamDecoder::open(*file, *stream) : nullptr;
        // Undoes the discarding that open() set for all streams; packets of streams without a
        // decoder stay discarded.
        if (decoder)
            stream->discard = AVDISCARD_DEFAULT;
        return decoder;
    }

    // A missing decoder counts as drained, so a file with sound alone can end.
    bool isDrained() const { return (!video || video->isDrained()) && (!audio || audio->isDrained()); }

    // Sends one packet to the decoder of its stream. A read error is treated like the end of the
    // file: both decoders get null, which flushes out what they still hold.
    void feedDecoders()
    {
        const int result = av_read_frame(file.get(), packet.get());
        const bool atEnd = result < 0;
        if (atEnd && result != AVERROR_EOF && !std::exchange(readErrorLogged, true))
            Logger::get()->warn("MediaDecoder: '{}' ends early: {}", maskSecrets(file->url), ffmpeg::errorText(result));
        for (StreamDecoder* decoder : {video.get(), audio.get()}) {
            if (!decoder || (!atEnd && decoder->stream().index != packet->stream_index))
                continue;
            if (!atEnd)
                decoder->send(packet.get());
            // Cover art is a single packet: nothing is gained by reading the whole file for a second.
            if (atEnd || (decoder->stream().disposition & AV_DISPOSITION_ATTACHED_PIC))
                decoder->send(nullptr);
        }
        av_packet_unref(packet.get());
    }

    std::optional<DecodedVideoFrame> takePicture()
    {
        while (video && video->receive(*received)) {
            std::swap(received, newestPicture);
            // With a limit of 1,000,000, a picture at 960,000 lasting 40,000 ends exactly there
            // and counts as over.
            const bool isOver = newestPicture->pts + newestPicture->pkt_duration <= skipBeforeUs;
            if (isOver && skippedInARow < kMostSkippedInARow)
                ++skippedInARow;
            else if (auto picture = convertNewestPicture())
                return picture;
        }
        // The last picture may have been skipped. The swap above kept it, so it is converted now,
        // once, because the conversion clears the counter.
        return skippedInARow > 0 && video->isDrained() ? convertNewestPicture() : std::nullopt;
    }

    std::optional<DecodedVideoFrame> convertNewestPicture()
    {
        skippedInARow = 0;
        auto picture = pictureConverter.convert(*newestPicture);
        if (picture) {
            // Copied without scaling: StreamDecoder has to deliver its times in microseconds.
            picture->ptsUs = newestPicture->pts;
            picture->durationUs = newestPicture->pkt_duration;
        }
        return picture;
    }

    DecodedAudioFrame takeSound()
    {
        while (audio && audio->receive(*received)) {
            if (const auto sound = soundConverter.convert(*received, received->pts); !sound.samples.empty())
                return sound;
        }
        // After the last frame the converter gives up its remainder. readNextFrame() ends only
        // once this comes back empty.
        return audio && audio->isDrained() ? soundConverter.finish() : DecodedAudioFrame{};
    }

    std::stop_token stop; ///< FFmpeg's interrupt callback reads it for as long as the file is open.
    ffmpeg::InputContext file;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    std::unique_ptr<StreamDecoder> video;
    std::unique_ptr<StreamDecoder> audio;
    PictureConverter pictureConverter;
    SoundConverter soundConverter;
    ffmpeg::Packet packet{av_packet_alloc()};
    ffmpeg::Frame received{av_frame_alloc()};
    ffmpeg::Frame newestPicture{av_frame_alloc()};
    int64_t skipBeforeUs = kSkipNothing;
    int skippedInARow = 0;
    bool readErrorLogged = false;
};

MediaDecoder::MediaDecoder() = default;
MediaDecoder::~MediaDecoder() = default;

bool MediaDecoder::open(const std::string& url, Streams streams, std::stop_token stop)
{
    close();
    auto input = std::make_unique<Input>();
    input->stop = std::move(stop);
    if (const int result = openInput(url, input->stop, input->file); result < 0)
        return fail(ffmpeg::errorText(result));

    input->videoStream = bestStream(*input->file, AVMEDIA_TYPE_VIDEO);
    input->audioStream = bestStream(*input->file, AVMEDIA_TYPE_AUDIO);
    for (AVStream* stream : std::span(input->file->streams, input->file->nb_streams))
        stream->discard = AVDISCARD_ALL;
    if (streams != Streams::AudioOnly)
        input->video = input->decode(input->videoStream);
    if (streams != Streams::VideoOnly)
        input->audio = input->decode(input->audioStream);
    if (!input->video && !input->audio)
        return fail("no stream that can be decoded");

    m_input = std::move(input);
    m_error.clear();
    return true;
}

void MediaDecoder::close()
{
    m_input.reset();
}

bool MediaDecoder::fail(std::string reason)
{
    m_error = std::move(reason);
    return false;
}

// Output is taken before more is fed, pictures ahead of sound. A frame counts as read even when no
// callback is set for it.
bool MediaDecoder::readNextFrame()
{
    // An opening that was given up decodes nothing more.
    while (m_input && !m_input->stop.stop_requested()) {
        if (const auto picture = m_input->takePicture()) {
            if (m_onVideo)
                m_onVideo(*picture);
            return true;
        }
        if (const DecodedAudioFrame sound = m_input->takeSound(); !sound.samples.empty()) {
            if (m_onAudio)
                m_onAudio(sound);
            return true;
        }
        if (m_input->isDrained())
            break;
        m_input->feedDecoders();
    }
    return false;
}

bool MediaDecoder::seek(int64_t positionUs)
{
    if (!m_input)
        return false;
    // The packets that prime a decoder lie before time 0.
    AVFormatContext* file = m_input->file.get();
    const int64_t originUs = file->start_time == AV_NOPTS_VALUE ? 0 : file->start_time;
    // Positions count from 0, the file's own times from its start time. With a start of 1,400,000,
    // position 2,000,000 becomes 3,400,000, and position 0 becomes 400,000, one second before the
    // start. The addition saturates instead of overflowing.
    const int64_t targetUs = av_sat_add64(originUs, positionUs > 0 ? positionUs : -kRewindMarginUs);
    int result = av_seek_frame(file, -1, targetUs, AVSEEK_FLAG_BACKWARD);
    // A rewind may find no key frame that early, so it tries again without demanding one before
    // the target.
    if (result < 0 && positionUs <= 0)
        result = av_seek_frame(file, -1, targetUs, 0);
    if (result < 0)
        return fail(ffmpeg::errorText(result));

    for (StreamDecoder* decoder : {m_input->video.get(), m_input->audio.get()}) {
        if (decoder)
            decoder->restartAt(std::max<int64_t>(positionUs, 0));
    }
    // The result is dropped on purpose: it is sound from before the jump. The skip limit goes too,
    // so a late reader must set it again.
    m_input->soundConverter.finish();
    m_input->skipBeforeUs = kSkipNothing;
    m_input->skippedInARow = 0;
    return true;
}

void MediaDecoder::skipVideoBefore(int64_t positionUs)
{
    if (m_input)
        m_input->skipBeforeUs = positionUs;
}

bool MediaDecoder::hasVideo() const
{
    return m_input && m_input->videoStream;
}

bool MediaDecoder::hasAudio() const
{
    return m_input && m_input->audioStream;
}

int MediaDecoder::width() const
{
    // Read from the stream's parameters, so the size is known even when the video is not decoded;
    // fps() needs the decoder.
    return hasVideo() ? m_input->videoStream->codecpar->width : 0;
}

int MediaDecoder::height() const
{
    return hasVideo() ? m_input->videoStream->codecpar->height : 0;
}

double MediaDecoder::fps() const
{
    return m_input && m_input->video ? m_input->video->fps() : 0.0;
}

int64_t MediaDecoder::durationUs() const
{
    // FFmpeg marks an unknown duration with a negative value, which becomes 0 here.
    return m_input ? std::max<int64_t>(m_input->file->duration, 0) : 0;
}

} // namespace sorvane
