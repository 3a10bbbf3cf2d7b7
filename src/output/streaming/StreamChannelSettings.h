#pragma once

#include "output/streaming/ProcessStreamConfig.h"

#include <QString>

namespace sorvane {

class StreamKeyStore;

inline constexpr int kStreamChannelCount = 5;

/// What the operator has set up for one streaming channel.
struct StreamChannelSettings {
    bool enabled = false; ///< Whether it has a URL.
    QString destination;
    QString url;
    QString streamKey;
    QString quality;
    QString application;
    bool hwEncoder = true;

    /// The key joined to the URL, with the size and bit rate that the quality's resolution stands for.
    ProcessStreamConfig toProcessConfig() const;
};

/// Everything but the stream key, so the secret store is not asked.
StreamChannelSettings loadStreamChannel(int channel);
StreamChannelSettings loadStreamChannel(int channel, StreamKeyStore& keys);

/// False when the stream key could be kept only in memory.
bool saveStreamChannel(int channel, const StreamChannelSettings& settings, StreamKeyStore& keys);

} // namespace sorvane
