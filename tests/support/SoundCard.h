#pragma once

#include "support/Process.h"

#include <vector>

namespace sorvane::test {

/// A default sound device that runs at the pace of a real one, for this process and the programs that it starts.
/// Create it before anything opens the device; without one, the rig has no sound device.
class SoundCard {
public:
    SoundCard();
    ~SoundCard();

    /// The next @p frames that are played, as interleaved stereo at 48 kHz. Runs the event loop meanwhile.
    /// A busy machine leaves gaps of silence in them: judge peaks, not continuity.
    std::vector<float> capture(int frames) const;

private:
    ChildProcess m_server;
};

} // namespace sorvane::test
