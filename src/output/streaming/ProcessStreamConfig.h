#pragma once

#include <QString>

#include <string>

namespace sorvane {

/// One streaming channel, which an ffmpeg process encodes and publishes.
struct ProcessStreamConfig {
    /// Any other value is built like Rtmp.
    enum class Protocol { Rtmp = 0, Srt = 1, Rtsp = 2, Udp = 3 };

    std::string url;
    Protocol protocol = Protocol::Rtmp;
    int sourceWidth = 1920;
    int sourceHeight = 1080;
    int outputWidth = 1280;
    int outputHeight = 720;
    int fps = 30;
    int videoBitrateKbps = 2500;
    int audioBitrateKbps = 128;
    int sampleRate = 48000;
    int channels = 2;
    std::string ffmpegPath = "tools/ffmpeg/bin/ffmpeg.exe";
    bool useHardwareEncoder = false; ///< Carried only: a channel always encodes with libx264.
    int srtLatencyMs = 120;
    std::string srtPassphrase;
    std::string srtMode = "caller";
    std::string streamKey; ///< The part of the URL to keep out of the log. It is not sent again.

    /// The protocol that the URL's scheme names, or else the one that is set.
    Protocol protocolFromUrl() const;

    /// @p text without this channel's secrets.
    QString mask(const std::string& text) const;
};

} // namespace sorvane
