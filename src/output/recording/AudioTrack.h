#pragma once

#include "output/ContainerWriter.h"
#include "output/recording/RecordingConfig.h"
#include "sources/FFmpeg.h"

#include <cstdint>
#include <vector>

namespace sorvane {

struct AudioBlock {
    int key = 0;
    std::vector<float> samples; ///< Interleaved.
    int channels = 0;
    int sampleRate = 0;
};

/// One AAC track of a recording. It gathers blocks of any length into the frames that the encoder wants.
/// One thread at a time.
class AudioTrack {
public:
    /// The track becomes stream number @p stream of @p container.
    AudioTrack(const AudioTrackConfig& config, ContainerWriter& container, int stream);

    bool openAudioEncoder(bool globalHeader);
    const AVCodecContext* encoder() const { return m_codec.get(); }
    int key() const { return m_config.key; }

    /// A block in another format than the track's is dropped.
    void encodeAudio(const AudioBlock& block);

    /// Writes the last, short frame and what the encoder still holds.
    void flush();

private:
    void encodeFrame(const float* samples, int sampleFrames);
    void send(const AVFrame* frame);

    AudioTrackConfig m_config;
    ContainerWriter* m_container;
    int m_stream;
    ffmpeg::CodecContext m_codec;
    ffmpeg::Resampler m_resampler;
    ffmpeg::Frame m_frame;
    ffmpeg::Packet m_packet;
    std::vector<float> m_pending;
    int64_t m_nextPts = 0;
};

} // namespace sorvane
