/*
 * Gives sources without sound their default audio: no samples, zero channels and zero rate.
 */
#include "sources/ISource.h"

namespace sorvane {

std::vector<float> ISource::pullAudio(int* channels, int* sampleRate)
{
    if (channels)
        *channels = 0;
    if (sampleRate)
        *sampleRate = 0;
    return {};
}

size_t ISource::readAudio(float*, size_t)
{
    return 0;
}

} // namespace sorvane
