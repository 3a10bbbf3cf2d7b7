#include "sources/media/StreamDecoder.h"

#include "core/Painting.h"
#include "sources/media/MediaBudget.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <string_view>
#include <thread>

namespace sorvane {
namespace {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};
constexpr double kFallbackFps = 25.0;
constexpr int64_t kShortestPictureUs = 1'000;
constexpr int64_t kSpliceBackUs = 500'000;
constexpr int64_t kSpliceForwardUs = 10'000'000;
constexpr int kMostErrorsInARow = 64;

/// Keeps sums of times from a damaged file far from overflowing.
constexpr int64_t kTimeLimitUs = int64_t(1) << 52;

int64_t limited(int64_t timeUs)
{
    return std::clamp(timeUs, -kTimeLimitUs, kTimeLimitUs);
}

const AVCodec* findCodec(const AVStream& stream)
{
    // WebM keeps alpha in a side channel that only libvpx reads.
    const AVCodecID id = stream.codecpar->codec_id;
    if (av_dict_get(stream.metadata, "alpha_mode", nullptr, 0) && (id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9)) {
        if (const AVCodec* codec = avcodec_find_decoder_by_name(id == AV_CODEC_ID_VP8 ? "libvpx" : "libvpx-vp9"))
            return codec;
    }
    return avcodec_find_decoder(id);
}

/// Each thread delays the first picture by one frame, and several clips play at once: only large pictures get all
/// the cores, as many as their frames leave room for in the input's memory.
int threadsFor(const AVCodecParameters& parameters)
{
    constexpr int kThreadsUpToFullHd = 4;
    constexpr int kMostThreads = 16; // FFmpeg's own bound on frame threads
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO)
        return 1;
    if (int64_t(parameters.width) * parameters.height <= 1920 * 1088)
        return kThreadsUpToFullHd;
    const int everyCore = std::clamp(int(std::thread::hardware_concurrency()) + 1, 1, kMostThreads);
    const int frameBytes =
        av_image_get_buffer_size(AVPixelFormat(parameters.format), parameters.width, parameters.height, 1);
    const size_t pictureBytes = frameBytes > 0 ? size_t(frameBytes) : size_t(parameters.width) * parameters.height * 4;
    return mediaBudget::decoderThreads(pictureBytes, everyCore);
}

double guessFps(AVFormatContext& file, AVStream& stream)
{
    const AVRational rate = av_guess_frame_rate(&file, &stream, nullptr);
    const bool isCoverArt = stream.disposition & AV_DISPOSITION_ATTACHED_PIC;
    return rate.num > 0 && rate.den > 0 && !isCoverArt ? av_q2d(rate) : 0.0;
}

} // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(AVFormatContext& file, AVStream& stream)
{
    const AVCodec* codec = findCodec(stream);
    ffmpeg::CodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return nullptr;
    context->pkt_timebase = stream.time_base;
    context->thread_count = threadsFor(*stream.codecpar);
    context->max_pixels = int64_t(kPixelBudget);
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return std::make_unique<StreamDecoder>(file, stream, std::move(context));
}

StreamDecoder::StreamDecoder(AVFormatContext& file, AVStream& stream, ffmpeg::CodecContext codec)
    : m_file(file), m_stream(stream), m_codec(std::move(codec)), m_fps(guessFps(file, stream))
{
}

void StreamDecoder::send(const AVPacket* packet)
{
    if (m_endSent || (packet && packet->size == 0))
        return;
    // A packet that is refused is damaged, and the stream goes on without it.
    avcodec_send_packet(m_codec.get(), packet);
    m_endSent = !packet;
}

bool StreamDecoder::receive(AVFrame& frame)
{
    for (int errors = 0; errors < kMostErrorsInARow && !m_drained; ++errors) {
        const int result = avcodec_receive_frame(m_codec.get(), &frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0)
            continue;
        frame.pts = startOf(frame);
        trimEncoderPadding(frame);
        frame.pkt_duration = durationOf(frame);
        m_expectedUs = frame.pts + frame.pkt_duration;
        m_hasDecoded = true;
        return true;
    }
    m_drained = m_endSent;
    return false;
}

void StreamDecoder::restartAt(int64_t positionUs)
{
    avcodec_flush_buffers(m_codec.get());
    m_expectedUs = positionUs;
    m_spliceOffsetUs = 0;
    m_hasDecoded = m_endSent = m_drained = false;
}

int64_t StreamDecoder::toFileTime(int64_t timestamp) const
{
    const int64_t originUs = m_file.start_time == AV_NOPTS_VALUE ? 0 : m_file.start_time;
    return limited(av_rescale_q(timestamp, m_stream.time_base, kMicroseconds)) - limited(originUs);
}

int64_t StreamDecoder::startOf(const AVFrame& frame)
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return m_expectedUs;
    const int64_t startUs = toFileTime(frame.best_effort_timestamp) + m_spliceOffsetUs;

    // Transport streams may be spliced from pieces that each count their own time.
    const int64_t jumpUs = startUs - m_expectedUs;
    const bool isSplice = (m_file.iformat->flags & AVFMT_TS_DISCONT) && m_hasDecoded &&
                          (jumpUs < -kSpliceBackUs || jumpUs > kSpliceForwardUs);
    if (!isSplice)
        return startUs;
    m_spliceOffsetUs -= jumpUs;
    return m_expectedUs;
}

int64_t StreamDecoder::durationOf(const AVFrame& frame) const
{
    if (frame.sample_rate > 0)
        return av_rescale(frame.nb_samples, AV_TIME_BASE, frame.sample_rate);
    const int64_t durationUs = frame.pkt_duration > 0
                                   ? av_rescale_q(frame.pkt_duration, m_stream.time_base, kMicroseconds)
                                   : int64_t(AV_TIME_BASE / (m_fps > 0 ? m_fps : kFallbackFps));
    return std::clamp(durationUs, kShortestPictureUs, kTimeLimitUs);
}

// An AAC encoder fills its last block with silence, which would be heard as a gap in a loop. MP4 records the true end.
void StreamDecoder::trimEncoderPadding(AVFrame& frame) const
{
    const bool knowsItsEnd = m_codec->codec_id == AV_CODEC_ID_AAC && m_stream.duration > 0 &&
                             m_stream.start_time != AV_NOPTS_VALUE &&
                             std::string_view(m_file.iformat->name).starts_with("mov,");
    if (!knowsItsEnd)
        return;
    const int64_t endUs = toFileTime(av_sat_add64(m_stream.start_time, m_stream.duration));
    const int64_t samplesLeft = av_rescale(endUs - frame.pts, frame.sample_rate, AV_TIME_BASE);
    if (samplesLeft > 0 && samplesLeft < frame.nb_samples)
        frame.nb_samples = int(samplesLeft);
}

} // namespace sorvane
