#pragma once

namespace sorvane {

/// Real-time scheduling for the thread that ticks and for the thread that plays the sound, so that no ordinary
/// thread, of this program or of any other, can hold them up on a busy machine. It acts on the calling thread, and
/// the threads that it starts afterwards get the ordinary scheduling.
///
/// The system grants it to a process with CAP_SYS_NICE, or with a real-time priority limit (RLIMIT_RTPRIO) of at
/// least kSoundPriority. It is not taken under a limit on real-time processor time (RLIMIT_RTTIME): that would end
/// the program once a thread worked that long without a pause.

/// The lowest real-time priorities, above every ordinary thread and below the sound servers' threads. A late block of
/// sound is heard, a late picture only seen, so the sound comes first.
inline constexpr int kTickPriority = 1;
inline constexpr int kSoundPriority = 2;

/// For the thread that ticks. Where the system refuses, it keeps the ordinary scheduling and the result is false. The
/// log says which it was.
bool scheduleTickInRealTime();

/// For the thread that plays the sound, as it begins: real-time scheduling a priority above the tick's, if the tick
/// got it. Makes a system call and nothing else.
void scheduleSoundAheadOfTheTick();

} // namespace sorvane
