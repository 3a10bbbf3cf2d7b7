/*
 * Puts together the command that encodes a channel's raw picture and sound and sends them to its
 * destination. The arguments come in three groups, inputs, encoding and transport, and ffmpeg
 * depends on that order because options apply to the next input or output named. The two inputs,
 * standard input and a FIFO, must be described exactly as the channel writes them. Separate
 * functions choose the executable and the FIFO's path.
 */
#include "output/streaming/FFmpegCommand.h"

#include "core/Files.h"

#include <fmt/format.h>

#include <filesystem>

#include <unistd.h>

namespace sorvane {
namespace {

using Arguments = std::vector<std::string>;
using std::to_string;

// What MPEG-TS adds to the picture and the sound, in kbit/s.
constexpr int kUdpOverhead = 200;
constexpr int kSrtOverhead = 100;

std::string kilobits(int rate)
{
    return to_string(rate) + 'k';
}

// Extends a query that the URL already has: "a?b=1" with "c=2" becomes "a?b=1&c=2", while a plain
// "a" becomes "a?c=2".
std::string withQuery(const std::string& url, const std::string& query)
{
    return url + (url.find('?') == std::string::npos ? '?' : '&') + query;
}

std::string srtDestination(const ProcessStreamConfig& config)
{
    // ffmpeg takes the SRT latency in microseconds, so 120 ms is passed as 120000. The product is
    // 64-bit because an int would overflow from 2147484 ms on.
    std::string query = fmt::format("mode={}&latency={}", config.srtMode, int64_t(config.srtLatencyMs) * 1000);
    if (!config.srtPassphrase.empty())
        query += "&passphrase=" + config.srtPassphrase;
    return withQuery(config.url, query);
}

// clang-format off
Arguments inputs(const ProcessStreamConfig& config, const std::string& fifoPath)
{
    // Raw data has no header, so size, rate and sample format must stand before each -i. The
    // picture has to stay the first input and the sound the second: the -map options in encoding()
    // pick them by number.
    return {
        "-hide_banner", "-loglevel", "info",
        "-fflags", "+genpts+nobuffer+igndts", "-flags", "low_delay", "-probesize", "32", "-analyzeduration", "0",
        "-f", "rawvideo", "-pixel_format", "rgba",
        "-video_size", fmt::format("{}x{}", config.outputWidth, config.outputHeight),
        "-framerate", to_string(config.fps), "-thread_queue_size", "1024", "-i", "pipe:0",
        "-f", "f32le", "-ar", to_string(config.sampleRate), "-ac", to_string(config.channels),
        "-thread_queue_size", "1024", "-i", fifoPath,
    };
}

Arguments encoding(const ProcessStreamConfig& config)
{
    const std::string videoRate = kilobits(config.videoBitrateKbps);
    // One keyframe every two seconds, 60 frames at 30 fps. The same value as minimum and maximum,
    // with scene cuts off, keeps the interval fixed.
    const std::string keyframeInterval = to_string(2 * config.fps);
    return {
        "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-profile:v", "main", "-level", "4.0",
        "-pix_fmt", "yuv420p",
        // Left alone, ffmpeg converts with the BT.601 matrix, while players assume BT.709 for an HD picture.
        "-vf", "scale=out_color_matrix=bt709:out_range=tv",
        "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
        "-b:v", videoRate, "-minrate", videoRate, "-maxrate", videoRate,
        "-bufsize", kilobits(2 * config.videoBitrateKbps),
        "-g", keyframeInterval, "-keyint_min", keyframeInterval, "-sc_threshold", "0", "-bf", "0", "-refs", "1",
        "-x264-params", "nal-hrd=cbr:filler=1", "-vsync", "cfr", "-r", to_string(config.fps),
        "-af", "aresample=async=1000:first_pts=0", "-c:a", "aac", "-b:a", kilobits(config.audioBitrateKbps),
        "-ar", to_string(config.sampleRate), "-ac", "2",
        "-map", "0:v:0", "-map", "1:a:0",
    };
}

Arguments transport(const ProcessStreamConfig& config)
{
    // The mux rate must hold picture, sound and container together: 4500 + 160 kbit/s gives 4860k
    // over UDP and 4760k over SRT.
    const int payload = config.videoBitrateKbps + config.audioBitrateKbps;
    switch (config.protocol) {
    case ProcessStreamConfig::Protocol::Rtsp:
        return {"-f", "rtsp", "-rtsp_transport", "tcp", "-flush_packets", "1", config.url};
    case ProcessStreamConfig::Protocol::Udp:
        return {"-f", "mpegts", "-flush_packets", "1", "-max_interleave_delta", "0",
                "-muxrate", kilobits(payload + kUdpOverhead), withQuery(config.url, "pkt_size=1316&fifo_size=1000000")};
    case ProcessStreamConfig::Protocol::Srt:
        return {"-f", "mpegts", "-flush_packets", "1", "-max_interleave_delta", "0", "-max_muxing_queue_size", "1024",
                "-muxrate", kilobits(payload + kSrtOverhead), srtDestination(config)};
    default:
        return {"-f", "flv", "-flvflags", "no_duration_filesize", "-flush_packets", "1", "-max_interleave_delta", "0",
                "-max_muxing_queue_size", "1024", "-rtmp_live", "live", config.url};
    }
}
// clang-format on

} // namespace

std::string resolveFfmpegPath(const std::string& configuredPath)
{
    // An empty path fails this test too, and so leads on to the search.
    if (access(configuredPath.c_str(), F_OK) == 0)
        return configuredPath;

    std::vector<std::string> candidates;
    std::error_code error;
    // When the link cannot be read, only the system's folders are searched.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!error)
        candidates = {folder / "ffmpeg", folder / "tools/ffmpeg/bin/ffmpeg", folder / "../tools/ffmpeg/bin/ffmpeg"};
    candidates.insert(candidates.end(), {"/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg"});

    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    // execvp() looks a name without a slash up in PATH.
    return "ffmpeg";
}

std::string audioFifoPath(int channel)
{
    // Another user could take a name in a shared folder before the channel does, or open it.
    const std::string folder = privateFolder();
    // An empty result makes mkfifo() fail, and with it the launch. The number keeps channels
    // apart, since a launch first unlinks whatever has its path.
    return folder.empty() ? std::string() : fmt::format("{}/audio_ch{}", folder, channel);
}

std::vector<std::string> ffmpegArguments(const ProcessStreamConfig& config, const std::string& fifoPath)
{
    Arguments arguments;
    for (const Arguments& group : {inputs(config, fifoPath), encoding(config), transport(config)})
        arguments.insert(arguments.end(), group.begin(), group.end());
    return arguments;
}

} // namespace sorvane
