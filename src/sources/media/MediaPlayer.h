#pragma once

#include "core/Time.h"
#include "sources/PictureIdentity.h"
#include "sources/media/MediaClip.h"
#include "sources/media/Soundtrack.h"
#include "sources/media/Timeline.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace sorvane {

/// Plays clips end to end on one timeline, from a decode thread of its own. Its buffers outlive every clip, so the
/// audio callback, which may call isPaused() and readAudio(), never meets a change of clip. The rest is for the GUI
/// thread.
class MediaPlayer {
public:
    /// Asked on the decode thread shortly before a clip ends, and again and again for as long as it returns false.
    /// To play on, it rewinds or replaces @p clip and returns true. A still picture never ends.
    using Continuation = std::function<bool(std::unique_ptr<MediaClip>& clip)>;

    MediaPlayer(Continuation continuation, TimeSource now);

    /// Takes the place of whatever plays. The first picture and sound of @p clip, if any, are there on return.
    void play(std::unique_ptr<MediaClip> clip);
    void stop();

    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    size_t readAudio(float* buffer, size_t maxFloats) { return m_soundtrack.read(buffer, maxFloats); }

    Timeline& timeline() { return m_timeline; }

private:
    void decodeThreadFunc(const std::stop_token& stop);
    void beginRun(int64_t startUs);
    void feedSound(int64_t nowUs);
    bool feedPicture(int64_t nowUs);
    bool continueAfterEnd(int64_t nowUs);
    void offerNextPicture(int64_t nowUs);

    const Continuation m_continuation;
    Timeline m_timeline;
    Soundtrack m_soundtrack;
    std::atomic<bool> m_paused{false};

    // The decode thread's own, while it runs.
    std::unique_ptr<MediaClip> m_clip;
    int64_t m_runStartUs = 0;
    int64_t m_runEndUs = 0;
    bool m_runHasSound = false;
    AwaitedPicture m_offered; ///< The picture offered for upload last.

    std::jthread m_thread;
};

} // namespace sorvane
