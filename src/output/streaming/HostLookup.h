#pragma once

#include "core/StopSignal.h"
#include "core/Time.h"

#include <string>

namespace sorvane {

enum class HostLookup { Found, NotFound, TimedOut, Stopped };

/// Asks the system's resolver for @p host, waiting until @p deadline at most and no longer than @p stop stays
/// lowered. The resolver itself can wait on a name server for many seconds and cannot be interrupted: a lookup given
/// up on goes on without us, and what it leaves is freed once it ends. Any thread.
HostLookup lookUpHost(const std::string& host, TimePoint deadline, const StopSignal& stop);

/// The host that a network address names, when it is a name that needs a lookup; empty for a numeric address, a
/// local file or an address without a host.
std::string hostToLookUp(const std::string& url);

} // namespace sorvane
