/*
 * Copies the measured peaks into JSON, with the channels in the order in which they were given.
 */
#include "remote/LevelsJson.h"

namespace sorvane {

Json levelsToJson(const AudioLevels& levels)
{
    // Made an array from the start, so that no channels read as [] and not null.
    Json channels = Json::array();
    for (const ChannelLevel& channel : levels.channels)
        channels.push_back(
            {{"peakLeft", channel.peakLeft}, {"peakRight", channel.peakRight}, {"sourceId", channel.sourceId}});
    return {{"channels", std::move(channels)},
            {"masterPeakLeft", levels.masterPeakLeft},
            {"masterPeakRight", levels.masterPeakRight}};
}

} // namespace sorvane
