/*
 * Collects interleaved float samples until they fill an encoder frame, converts them to planar,
 * encodes them and writes the packets to the container. openAudioEncoder() has to succeed before
 * anything is encoded. flush() ends the track, since the encoder takes no frames after it.
 */
#include "output/recording/AudioTrack.h"

namespace sorvane {
namespace {

constexpr int kBitsPerSecond = 192'000;

} // namespace

AudioTrack::AudioTrack(const AudioTrackConfig& config, ContainerWriter& container, int stream)
    : m_config(config), m_container(&container), m_stream(stream)
{
}

bool AudioTrack::openAudioEncoder(bool globalHeader)
{
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    m_codec.reset(avcodec_alloc_context3(aac));
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!aac || !m_codec || !m_frame || !m_packet)
        return false;

    const int rate = m_config.sampleRate;
    m_codec->sample_rate = rate;
    // One tick per sample, so a timestamp is a count of samples: frames of 1024 start at 0, 1024,
    // 2048.
    m_codec->time_base = {1, rate};
    m_codec->bit_rate = kBitsPerSecond;
    m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&m_codec->ch_layout, m_config.channels);
    if (globalHeader)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_codec.get(), aac, nullptr) < 0)
        return false;

    // Rate and layout are equal on both sides, so only the interleaving changes and as many
    // samples come out as go in. encodeFrame() counts on that.
    SwrContext* resampler = nullptr;
    swr_alloc_set_opts2(&resampler, &m_codec->ch_layout, AV_SAMPLE_FMT_FLTP, rate, &m_codec->ch_layout,
                        AV_SAMPLE_FMT_FLT, rate, 0, nullptr);
    m_resampler.reset(resampler);

    m_frame->format = AV_SAMPLE_FMT_FLTP;
    m_frame->sample_rate = rate;
    // The encoder sets frame_size when it is opened, so the buffer is sized only now.
    m_frame->nb_samples = m_codec->frame_size;
    return resampler && swr_init(resampler) >= 0 &&
           av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout) >= 0 &&
           av_frame_get_buffer(m_frame.get(), 0) >= 0;
}

void AudioTrack::encodeAudio(const AudioBlock& block)
{
    if (block.channels != m_config.channels || block.sampleRate != m_config.sampleRate)
        return;
    m_pending.insert(m_pending.end(), block.samples.begin(), block.samples.end());
    // Counted in floats, not samples: 1024 samples in stereo are 2048 floats. Of 5000 pending, the
    // loop takes 4096 and leaves 904 for the next block.
    const ptrdiff_t frameFloats = ptrdiff_t(m_codec->frame_size) * m_config.channels;
    auto next = m_pending.begin();
    for (; m_pending.end() - next >= frameFloats; next += frameFloats)
        encodeFrame(&*next, m_codec->frame_size);
    m_pending.erase(m_pending.begin(), next);
}

void AudioTrack::flush()
{
    if (!m_pending.empty())
        encodeFrame(m_pending.data(), int(m_pending.size()) / m_config.channels);
    m_pending.clear();
    send(nullptr);
}

void AudioTrack::encodeFrame(const float* samples, int sampleFrames)
{
    // The encoder may still hold the last frame's buffer; this gets a new one then, rather than
    // overwriting it.
    if (av_frame_make_writable(m_frame.get()) < 0)
        return;
    const auto* input = reinterpret_cast<const uint8_t*>(samples);
    swr_convert(m_resampler.get(), m_frame->extended_data, sampleFrames, &input, sampleFrames);
    m_frame->nb_samples = sampleFrames;
    m_frame->pts = m_nextPts;
    m_nextPts += sampleFrames;
    send(m_frame.get());
}

void AudioTrack::send(const AVFrame* frame)
{
    avcodec_send_frame(m_codec.get(), frame);
    // A frame may yield no packet or several, and a null frame releases those held back.
    while (avcodec_receive_packet(m_codec.get(), m_packet.get()) >= 0)
        m_container->write(m_stream, *m_packet);
}

} // namespace sorvane
