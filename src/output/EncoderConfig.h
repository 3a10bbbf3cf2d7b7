#pragma once

#include <string>

namespace sorvane {

/// How a picture is encoded, for stream outputs, recordings and exported clips.
struct EncoderConfig {
    /// Any other value stands for H.264.
    enum class Codec { H264 = 0, Hevc = 1, ProRes = 2, Av1 = 3 };
    enum class RateControl { ConstantBitrate = 0, TargetBitrate = 1, ConstantQuality = 2 };
    /// Any other value stands for Software.
    enum class HwAccel { Auto = 0, Nvenc = 1, Qsv = 2, Amf = 3, Software = 4 };

    int width = 1920;
    int height = 1080;
    int fps = 60;
    Codec codec = Codec::H264;
    RateControl rateControl = RateControl::ConstantBitrate;
    int bitrateKbps = 6000;
    int quality = 23;
    int keyframeIntervalSec = 2;
    std::string profile = "high";
    HwAccel hwAccel = HwAccel::Auto;
};

} // namespace sorvane
