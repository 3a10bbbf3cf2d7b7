#pragma once

#include <functional>

namespace sorvane {

/// Real-time scheduling for the thread that ticks, for the threads that it waits on and for the thread that plays the
/// sound, so that no ordinary thread, of this program or of any other, can hold them up on a busy machine. It acts on
/// the calling thread.
///
/// The system grants it to a process with CAP_SYS_NICE, or with a real-time priority limit (RLIMIT_RTPRIO) of at
/// least kSoundPriority. It is not taken under a limit on real-time processor time (RLIMIT_RTTIME): that would end
/// the program once a thread worked that long without a pause.

/// The lowest real-time priorities, above every ordinary thread and below the sound servers' threads. A late block of
/// sound is heard, a late picture only seen, so the sound comes first.
inline constexpr int kTickPriority = 1;
inline constexpr int kSoundPriority = 2;

/// Calls @p start with round-robin real-time scheduling, which the threads that it starts inherit. The calling thread
/// keeps it afterwards; the threads that it starts from then on get the ordinary scheduling. Where the system refuses,
/// @p start runs all the same and the result is false. The log says which it was.
bool startInRealTime(const std::function<void()>& start);

/// For a thread that the tick waits for, as it begins: the tick's real-time scheduling, if it got one. The threads
/// that it starts get the ordinary scheduling.
void followTickScheduling();

/// For the thread that plays the sound: the same, a priority higher. Makes a system call and nothing else.
void scheduleSoundAheadOfTheTick();

} // namespace sorvane
