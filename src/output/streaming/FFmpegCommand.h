#pragma once

#include "output/streaming/ProcessStreamConfig.h"

#include <string>
#include <vector>

/// The command line of a streaming channel.
namespace sorvane {

/// @p configuredPath when it exists, else the first ffmpeg found beside the program or in the system's folders, else
/// the bare name.
std::string resolveFfmpegPath(const std::string& configuredPath);

/// The named pipe through which this process feeds the channel's sound, in a folder of the process's own.
std::string audioFifoPath(int channel);

/// Everything after the executable. The last element is the destination, with its secrets.
std::vector<std::string> ffmpegArguments(const ProcessStreamConfig& config, const std::string& fifoPath);

} // namespace sorvane
