/*
 * Resamples each decoded frame into one reused buffer, with a resampler that is rebuilt when the
 * rate, channel count or format changes. The resampler keeps some input back between calls, so
 * result times are shifted by what it held. At the end of the input, finish() drains that
 * remainder.
 */
#include "sources/media/SoundConverter.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>

namespace sorvane {
namespace {

constexpr int kChannels = DecodedAudioFrame::kChannels;

ffmpeg::Resampler makeResampler(const AVFrame& sound)
{
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, kChannels);
    AVChannelLayout input = sound.ch_layout;
    // Input that gives only a channel count is taken to have the usual layout for that count.
    if (input.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, input.nb_channels);

    SwrContext* created = nullptr;
    swr_alloc_set_opts2(&created, &stereo, AV_SAMPLE_FMT_FLT, DecodedAudioFrame::kSampleRate, &input,
                        AVSampleFormat(sound.format), sound.sample_rate, 0, nullptr);
    ffmpeg::Resampler resampler(created);
    if (!resampler)
        return nullptr;

    // Left alone, a surround mix-down can clip and mono comes out 3 dB down.
    av_opt_set_double(created, "rematrix_maxval", 1.0, 0);
    if (input.nb_channels == 1) {
        constexpr double kToBothSides[kChannels] = {1.0, 1.0};
        swr_set_matrix(created, kToBothSides, 1);
    }
    return swr_init(created) < 0 ? nullptr : std::move(resampler);
}

} // namespace

DecodedAudioFrame SoundConverter::convert(const AVFrame& sound, int64_t ptsUs)
{
    if (const Layout layout{sound.sample_rate, sound.ch_layout.nb_channels, sound.format}; layout != m_layout) {
        // Stored even if no resampler can be made, so that a hopeless layout is not tried again
        // with each frame.
        m_layout = layout;
        m_resampler = makeResampler(sound);
    }
    if (!m_resampler)
        return {};
    // Where finish() places the remainder: 1,024 samples at 44,100 Hz end 23,220 µs after ptsUs.
    m_inputEndUs = ptsUs + av_rescale(sound.nb_samples, AV_TIME_BASE, sound.sample_rate);
    return resample(const_cast<const uint8_t**>(sound.extended_data), sound.nb_samples, ptsUs);
}

DecodedAudioFrame SoundConverter::finish()
{
    const DecodedAudioFrame rest = m_resampler ? resample(nullptr, 0, m_inputEndUs) : DecodedAudioFrame{};
    // The result points into m_samples, so it outlives the resampler.
    m_resampler.reset();
    m_layout = {};
    return rest;
}

DecodedAudioFrame SoundConverter::resample(const uint8_t** planes, int count, int64_t ptsUs)
{
    // Asked before converting, which changes it. With 500 µs held, input at 1,000,000 µs gives
    // output that starts at 999,500 µs.
    const int64_t heldUs = swr_get_delay(m_resampler.get(), AV_TIME_BASE);
    // An upper bound for the output; at least one frame, so that an error code never becomes a
    // size.
    const int room = std::max(swr_get_out_samples(m_resampler.get(), count), 1);
    m_samples.resize(size_t(room) * kChannels);
    auto* out = reinterpret_cast<uint8_t*>(m_samples.data());
    const int made = std::max(swr_convert(m_resampler.get(), &out, room, planes, count), 0);
    return {.samples = {m_samples.data(), size_t(made) * kChannels}, .ptsUs = ptsUs - heldUs};
}

} // namespace sorvane
