/*
 * Refuses each start with a logged warning, so m_running stays false.
 */
#include "output/VirtualCamera.h"

#include "core/Logger.h"

namespace sorvane {

bool VirtualCamera::start(int, int, int)
{
    Logger::get()->warn("VirtualCamera: not supported on Linux (use v4l2loopback)");
    return false;
}

} // namespace sorvane
