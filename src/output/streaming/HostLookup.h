#pragma once

#include "core/StopSignal.h"
#include "core/Time.h"

#include <string>

namespace sorvane {

enum class HostLookup { Found, NotFound, TimedOut, Stopped };

/// Looks @p host up in the hosts file and with the name servers that the system is configured with, on the caller's
/// thread, until @p deadline at most and no longer than @p stop stays lowered. NotFound also when the name servers
/// say so or cannot be asked: the system's own resolver, which may know other sources, has the last word then.
/// Any thread.
HostLookup lookUpHost(const std::string& host, TimePoint deadline, const StopSignal& stop);

/// The host that a network address names, when it is a name that needs a lookup; empty for a numeric address, a
/// local file or an address without a host.
std::string hostToLookUp(const std::string& url);

} // namespace sorvane
