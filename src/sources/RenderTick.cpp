#include "sources/RenderTick.h"

#include <atomic>

namespace sorvane {
namespace {

/// The thread that asks for the tick, while it does. One thread ticks, so one is enough.
std::atomic<std::thread::id> s_tickAsking;

} // namespace

RenderTick::RenderTick() : m_outer(s_tickAsking.exchange(std::this_thread::get_id())) {}

RenderTick::~RenderTick()
{
    s_tickAsking = m_outer;
}

bool RenderTick::isAsking()
{
    return s_tickAsking.load() == std::this_thread::get_id();
}

} // namespace sorvane
