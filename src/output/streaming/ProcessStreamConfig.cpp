/*
 * Picks a channel's protocol from its URL's scheme and hides the channel's own secrets in text
 * meant for display or logs.
 */
#include "output/streaming/ProcessStreamConfig.h"

#include "core/Secrets.h"

#include <utility>

namespace sorvane {

ProcessStreamConfig::Protocol ProcessStreamConfig::protocolFromUrl() const
{
    constexpr std::pair<const char*, Protocol> kSchemes[] = {
        {"srt://", Protocol::Srt},   {"rtsp://", Protocol::Rtsp},  {"udp://", Protocol::Udp},
        {"rtmp://", Protocol::Rtmp}, {"rtmps://", Protocol::Rtmp},
    };
    for (const auto& [scheme, named] : kSchemes) {
        if (url.starts_with(scheme))
            return named;
    }
    return protocol;
}

QString ProcessStreamConfig::mask(const std::string& text) const
{
    return maskSecrets(QString::fromStdString(text),
                       {QString::fromStdString(streamKey), QString::fromStdString(srtPassphrase)});
}

} // namespace sorvane
