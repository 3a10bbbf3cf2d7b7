/*
 * Turns RGBA pictures into compressed packets through libavcodec. init() tries the hardware
 * encoders and then the software ones; each attempt builds a fresh context, and adopt() keeps the
 * first that opens together with its frames, packet and scaler. A picture then goes through
 * encode(): it is wrapped without a copy, scaled and converted to the codec's format, and sent,
 * and finished packets are passed to onPacket. Since a codec may hold pictures back, flush() has
 * to come after the last one and before close(), which drops whatever is left.
 */
#include "output/Encoder.h"

#include "core/Logger.h"
#include "core/Painting.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace sorvane {
namespace {

using Codec = EncoderConfig::Codec;
using HwAccel = EncoderConfig::HwAccel;
using RateControl = EncoderConfig::RateControl;

constexpr int kFrameAlignment = 32;
/// Enough to keep the conversion of a 1080p picture well below the encoding itself.
constexpr int kScalerThreads = 8;
constexpr int kPictureThreads = 8;

// A null name means that the row has no encoder for that codec. The row of kind Auto matches no
// hardware kind asked for by name, so only the automatic choice reaches it.
struct HardwareEncoder {
    HwAccel kind;
    const char* h264;
    const char* hevc;
};

/// In the order in which the automatic choice tries them.
constexpr HardwareEncoder kHardwareEncoders[] = {
    {HwAccel::Nvenc, "h264_nvenc", "hevc_nvenc"},
    {HwAccel::Qsv, "h264_qsv", "hevc_qsv"},
    {HwAccel::Amf, "h264_amf", "hevc_amf"},
    {HwAccel::Auto, "h264_mf", nullptr},
};

struct SoftwareEncoder {
    const char* name;
    AVCodecID id;
};

SoftwareEncoder softwareEncoderFor(Codec codec)
{
    switch (codec) {
    case Codec::Hevc:
        return {"libx265", AV_CODEC_ID_HEVC};
    case Codec::ProRes:
        return {"prores_ks", AV_CODEC_ID_PRORES};
    case Codec::Av1:
        return {"libaom-av1", AV_CODEC_ID_AV1};
    default:
        return {"libx264", AV_CODEC_ID_H264};
    }
}

/// The preferred encoder, then every other one of its codec.
std::vector<const AVCodec*> candidatesFor(const SoftwareEncoder& preferred)
{
    // For H.264 this puts libx264 first and the others after it in libavcodec's own order,
    // hardware ones included if the library was built with them. Empty when the library has no
    // encoder for the codec.
    std::vector<const AVCodec*> candidates;
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        if (av_codec_is_encoder(codec) && codec->id == preferred.id)
            candidates.push_back(codec);
    }
    // The iterator form: the fuzz build's clang cannot compile the range form against this standard library.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [&](const AVCodec* codec) { return std::string_view(codec->name) == preferred.name; });
    return candidates;
}

/// The caller owns the pictures that the encoder lends to the scaler.
void keepPicture(void*, uint8_t*) {}

int clampToInt(int64_t value)
{
    // A rate of 1,500,000 kbps doubled is 3,000,000,000 bits, above INT_MAX, and comes out as
    // 2,147,483,647.
    return int(std::clamp<int64_t>(value, 0, INT_MAX));
}

int64_t bitsPerSecond(const EncoderConfig& config)
{
    return int64_t(config.bitrateKbps) * 1000;
}

void setOption(AVCodecContext& codec, const char* name, const std::string& value)
{
    // The result is dropped, so an encoder that lacks the option or refuses the value keeps its
    // default and can still open.
    av_opt_set(codec.priv_data, name, value.c_str(), 0);
}

void setHardwareOptions(AVCodecContext& codec, HwAccel kind, const EncoderConfig& config)
{
    if (kind == HwAccel::Nvenc) {
        setOption(codec, "preset", "p4");
        setOption(codec, "tune", "ll");
        if (config.rateControl == RateControl::ConstantBitrate)
            setOption(codec, "rc", "cbr");
        else if (config.rateControl == RateControl::ConstantQuality)
            setOption(codec, "cq", std::to_string(config.quality));
    } else if (kind == HwAccel::Qsv) {
        setOption(codec, "preset", "medium");
    } else if (kind == HwAccel::Amf) {
        setOption(codec, "quality", "balanced");
    }
}

void setSoftwareOptions(AVCodecContext& codec, std::string_view name, const EncoderConfig& config,
                        Encoder::Latency latency)
{
    // Only these two codecs get crf; constant quality for any other codec falls through to the
    // bitrate branch.
    const bool hasConstantQuality = config.codec == Codec::H264 || config.codec == Codec::Hevc;
    if (config.rateControl == RateControl::ConstantQuality && hasConstantQuality) {
        codec.bit_rate = 0;
        setOption(codec, "crf", std::to_string(config.quality));
    } else {
        codec.rc_max_rate = bitsPerSecond(config);
        // Two seconds at the peak rate: 6000 kbps gives a limit of 6,000,000 bits per second and a
        // buffer of 12,000,000 bits.
        codec.rc_buffer_size = clampToInt(2 * bitsPerSecond(config));
    }
    // Measured on a show at 1080p60: with the fast preset its recording lost one frame in six, with the very fast one
    // about one in a hundred.
    if (name == "libx264")
        setOption(codec, "preset", "veryfast");
    else if (name == "libx265")
        setOption(codec, "preset", "fast");
    // In x264 this tune turns on sliced threads, which is what the x264-params option below takes
    // back when latency does not matter.
    if (name == "libx264" || name == "libx265")
        setOption(codec, "tune", "zerolatency");
    if (name == "libx264" && latency == Encoder::Latency::Any) {
        // Each thread takes a whole picture, so one that is held up does not hold up the rest. It also holds a
        // picture of its own: more threads would cost memory and keep up no better on a busy machine.
        setOption(codec, "x264-params", "sliced-threads=0");
        codec.thread_count = kPictureThreads;
    }
    if (name == "libx264")
        setOption(codec, "profile", config.profile);
}

} // namespace

bool Encoder::init(const EncoderConfig& config, Headers headers, Latency latency)
{
    close();
    m_config = config;
    m_headers = headers;
    m_latency = latency;
    Logger::get()->info("Encoder::init — codec={}, {}x{} @{}fps, {}kbps", int(config.codec), config.width,
                        config.height, config.fps, config.bitrateKbps);
    if (!fitsPixelBudget(config.width, config.height) || config.fps <= 0) {
        Logger::get()->error("Encoder: unusable picture size or frame rate");
        return false;
    }
    return openHardwareCodec() || openSoftwareCodec();
}

bool Encoder::encodeFrame(const uint8_t* rgba, int stride)
{
    return encode(rgba, stride, {m_config.width, m_config.height}, m_nextPts);
}

// The bundle stores its bottom row first. With 1080 rows of 7680 bytes, encoding starts at row
// 1079 with a stride of -7680. Without a pts the picture follows the previous one by one frame.
bool Encoder::encodeFrame(const AVFrameBundle& frame, std::optional<int64_t> pts)
{
    // Walking the rows backwards turns the picture upright at no cost.
    return frame.hasPicture() && encode(frame.row(frame.height - 1), -frame.bytesPerRow(), {frame.width, frame.height},
                                        pts.value_or(m_nextPts));
}

bool Encoder::flush()
{
    if (!m_codec)
        return false;
    // A null frame ends the stream: the codec gives out what it held back and takes no more
    // pictures until init() opens a new one.
    avcodec_send_frame(m_codec.get(), nullptr);
    return drainPackets();
}

void Encoder::close()
{
    // Dropping the scaler matters beyond memory: m_scalerSource keeps its old value, and only a
    // null m_scaler makes prepareScaler() build one for the next codec's size and format.
    m_scaler.reset();
    m_frame.reset();
    m_source.reset();
    m_packet.reset();
    m_codec.reset();
    m_nextPts = 0;
}

std::string Encoder::codecName() const
{
    if (!m_codec)
        return "none";
    return m_codec->codec->name ? m_codec->codec->name : "unknown";
}

bool Encoder::openHardwareCodec()
{
    const bool automatic = m_config.hwAccel == HwAccel::Auto;
    const bool hevc = m_config.codec == Codec::Hevc;
    for (const HardwareEncoder& encoder : kHardwareEncoders) {
        const char* name = hevc ? encoder.hevc : encoder.h264;
        // Under the automatic choice H.264 tries all four rows and HEVC the first three, whose
        // names are not null, while ProRes and AV1 try none.
        const bool wanted = automatic ? hevc || m_config.codec == Codec::H264 : encoder.kind == m_config.hwAccel;
        if (wanted && name && tryOpenCodec(name, encoder.kind))
            return true;
    }
    if (automatic)
        Logger::get()->info("Encoder: HW encoders unavailable, trying software");
    return false;
}

bool Encoder::tryOpenCodec(const char* name, HwAccel kind)
{
    const auto log = Logger::get();
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        log->debug("Encoder: '{}' not found", name);
        return false;
    }
    log->info("Encoder: trying '{}'", name);
    ffmpeg::CodecContext context = makeContext(*codec, AV_PIX_FMT_NV12);
    if (!context)
        return false;
    setHardwareOptions(*context, kind, m_config);

    if (const int code = avcodec_open2(context.get(), codec, nullptr); code < 0) {
        log->warn("Encoder: avcodec_open2 '{}' failed with NV12: {} (code={})", name, ffmpeg::errorText(code), code);
        // A context whose opening failed is not reused: the retry builds a new one, and assigning
        // it frees the old. It needs no setHardwareOptions(), which sets nothing for the kind
        // paired with h264_mf.
        if (!std::string_view(name).ends_with("_mf") || !(context = makeContext(*codec, AV_PIX_FMT_YUV420P)))
            return false;
        log->info("Encoder: retrying '{}' with YUV420P", name);
        if (const int second = avcodec_open2(context.get(), codec, nullptr); second < 0) {
            log->warn("Encoder: avcodec_open2 '{}' also failed with YUV420P: {}", name, ffmpeg::errorText(second));
            return false;
        }
    }
    log->info("Encoder: '{}' opened successfully (pix_fmt={})", name, av_get_pix_fmt_name(context->pix_fmt));
    return adopt(std::move(context));
}

bool Encoder::openSoftwareCodec()
{
    const SoftwareEncoder preferred = softwareEncoderFor(m_config.codec);
    Logger::get()->info("Encoder: trying software codec '{}'", preferred.name);
    const std::vector<const AVCodec*> candidates = candidatesFor(preferred);
    Logger::get()->info("Encoder: found {} candidate(s) for codec {}", candidates.size(), int(m_config.codec));

    // Every format is tried on one candidate before the next. prores_ks takes neither of the first
    // two, so ProRes opens with the third, 10-bit 4:2:2.
    std::vector formats{AV_PIX_FMT_NV12, AV_PIX_FMT_YUV420P};
    if (m_config.codec == Codec::ProRes)
        formats.push_back(AV_PIX_FMT_YUV422P10LE);

    for (const AVCodec* codec : candidates) {
        for (const AVPixelFormat format : formats) {
            if (trySoftwareCodec(*codec, format))
                return true;
        }
    }
    Logger::get()->error("Encoder: all candidates failed for codec {}", int(m_config.codec));
    return false;
}

bool Encoder::trySoftwareCodec(const AVCodec& codec, AVPixelFormat format)
{
    const auto log = Logger::get();
    const char* formatName = av_get_pix_fmt_name(format);
    log->info("Encoder: trying '{}' with pix_fmt={}", codec.name, formatName);
    ffmpeg::CodecContext context = makeContext(codec, format);
    if (!context)
        return false;
    setSoftwareOptions(*context, codec.name, m_config, m_latency);
    if (const int code = avcodec_open2(context.get(), &codec, nullptr); code < 0) {
        log->warn("Encoder: '{}' pix_fmt={} failed: {}", codec.name, formatName, ffmpeg::errorText(code));
        return false;
    }
    log->info("Encoder: '{}' opened OK ({}x{} pix_fmt={} @{}fps {}kbps)", codec.name, m_config.width, m_config.height,
              formatName, m_config.fps, m_config.bitrateKbps);
    return adopt(std::move(context));
}

ffmpeg::CodecContext Encoder::makeContext(const AVCodec& codec, AVPixelFormat format) const
{
    ffmpeg::CodecContext context(avcodec_alloc_context3(&codec));
    if (!context)
        return context;
    context->width = m_config.width;
    context->height = m_config.height;
    // One tick is one frame: at 30 fps a pts of 90 stands for 3 seconds.
    context->time_base = {1, m_config.fps};
    context->framerate = {m_config.fps, 1};
    context->max_b_frames = 0;
    context->bit_rate = bitsPerSecond(m_config);
    // At 30 fps and an interval of 2 seconds, a key frame comes at least every 60 pictures.
    context->gop_size = clampToInt(int64_t(m_config.fps) * m_config.keyframeIntervalSec);
    context->thread_count = 0; // As many as there are cores.
    context->pix_fmt = format;
    // These tags only describe the picture; prepareScaler() sets the conversion that makes them
    // true, so both must change together.
    context->colorspace = AVCOL_SPC_BT709;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    context->color_range = AVCOL_RANGE_MPEG;
    if (m_headers == Headers::Global)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return context;
}

bool Encoder::adopt(ffmpeg::CodecContext codec)
{
    // The member is replaced before the checks, so a failure must go through close() to leave no
    // half-built encoder; the caller can then go on to the next candidate.
    m_codec = std::move(codec);
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    m_source.reset(av_frame_alloc());
    if (m_packet && m_frame && m_source) {
        m_frame->format = m_codec->pix_fmt;
        m_frame->width = m_codec->width;
        m_frame->height = m_codec->height;
        // ProRes takes its colour tags from each frame.
        m_frame->colorspace = m_codec->colorspace;
        m_frame->color_primaries = m_codec->color_primaries;
        m_frame->color_trc = m_codec->color_trc;
        m_frame->color_range = m_codec->color_range;
        if (av_frame_get_buffer(m_frame.get(), kFrameAlignment) >= 0 &&
            prepareScaler({m_frame->width, m_frame->height}))
            return true;
    }
    close();
    return false;
}

bool Encoder::prepareScaler(QSize source)
{
    // Rebuilt only when the source size changes or no scaler exists. The picture is stretched to
    // the codec's size: 1440x1080 into 1920x1080 becomes a third wider.
    if (m_scaler && source == m_scalerSource)
        return true;
    m_scalerSource = source;
    // The conversion runs in slices on several threads, or it alone would hold the encoder back at 1080p.
    m_scaler.reset(sws_alloc_context());
    if (!m_scaler)
        return false;
    SwsContext* scaler = m_scaler.get();
    av_opt_set_int(scaler, "srcw", source.width(), 0);
    av_opt_set_int(scaler, "srch", source.height(), 0);
    av_opt_set_int(scaler, "src_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(scaler, "dstw", m_codec->width, 0);
    av_opt_set_int(scaler, "dsth", m_codec->height, 0);
    av_opt_set_int(scaler, "dst_format", m_codec->pix_fmt, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(scaler, "threads", kScalerThreads, 0);
    if (sws_init_context(scaler, nullptr, nullptr) < 0) {
        m_scaler.reset();
        return false;
    }
    // Left alone, the scaler converts with the BT.601 matrix, which shifts the colours of an HD picture.
    constexpr int kFullRange = 1;
    constexpr int kVideoRange = 0;
    constexpr int kUnity = 1 << 16;
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Maps full-range RGB to video range, so white at 255 becomes luma 235 and black at 0 becomes
    // 16.
    sws_setColorspaceDetails(scaler, bt709, kFullRange, bt709, kVideoRange, 0, kUnity, kUnity);
    return true;
}

bool Encoder::encode(const uint8_t* topRow, int stride, QSize size, int64_t pts)
{
    // The codec may still hold a reference to the last picture's buffer; av_frame_make_writable()
    // then gives m_frame a new one instead of letting the scaler draw over it.
    if (!m_codec || !prepareScaler(size) || av_frame_make_writable(m_frame.get()) < 0)
        return false;
    if (!wrapSource(topRow, stride, size))
        return false;
    const bool converted = sws_scale_frame(m_scaler.get(), m_frame.get(), m_source.get()) >= 0;
    // Done on failure too, so m_source keeps no pointer to the caller's rows after the call.
    av_frame_unref(m_source.get());
    if (!converted)
        return false;
    m_frame->pts = pts;
    // A picture given pts 10 makes the next one without a pts 11. Given times have to rise, as the
    // codec expects.
    m_nextPts = pts + 1;
    return avcodec_send_frame(m_codec.get(), m_frame.get()) >= 0 && drainPackets();
}

bool Encoder::wrapSource(const uint8_t* topRow, int stride, QSize size)
{
    // The scaler takes a reference to its source, and would copy a picture that has no buffer of its own into a new
    // one. Lending it the caller's rows, which outlive the conversion, spares that copy.
    const size_t rowBytes = size_t(std::abs(stride));
    // The buffer has to start at the lowest address. With a stride of -7680 and 1080 rows, that is
    // 8,286,720 bytes before the top row.
    const uint8_t* lowest = stride < 0 ? topRow - rowBytes * size_t(size.height() - 1) : topRow;
    m_source->buf[0] = av_buffer_create(const_cast<uint8_t*>(lowest), rowBytes * size_t(size.height()), keepPicture,
                                        nullptr, AV_BUFFER_FLAG_READONLY);
    if (!m_source->buf[0])
        return false;
    m_source->format = AV_PIX_FMT_RGBA;
    m_source->width = size.width();
    m_source->height = size.height();
    m_source->data[0] = const_cast<uint8_t*>(topRow);
    m_source->linesize[0] = stride;
    return true;
}

bool Encoder::drainPackets()
{
    if (!onPacket)
        return true;
    int code = 0;
    while ((code = avcodec_receive_packet(m_codec.get(), m_packet.get())) >= 0) {
        // The bytes belong to m_packet and are released right after, so a callback that needs them
        // later has to copy them.
        onPacket(m_packet->data, m_packet->size, m_packet->pts, m_packet->dts, m_packet->flags & AV_PKT_FLAG_KEY);
        av_packet_unref(m_packet.get());
    }
    // EAGAIN means the codec wants another picture and EOF that flushing is complete; any other
    // code is a real failure.
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF;
}

} // namespace sorvane
