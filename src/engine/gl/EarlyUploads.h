#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QRect>
#include <QSize>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace sorvane {

/// Uploads frames that a source draws before a tick asks for them, on a thread with an OpenGL context of its own that
/// shares the textures of the context current when it was made. A renderer that draws on the processor makes each
/// upload a copy on the thread that asks for it; the tick draws a frame that is on the graphics processor already
/// straight from the thread's texture instead. Only the newest frame offered waits for the thread; the tick never
/// waits for it, and uploads a frame that is not ready itself.
///
/// Made, asked and destroyed on the GUI thread, with that same context current; offer() takes any thread. Frames
/// offered go to the one made last that is still there.
class EarlyUploads {
public:
    EarlyUploads();
    ~EarlyUploads();
    EarlyUploads(const EarlyUploads&) = delete;
    EarlyUploads& operator=(const EarlyUploads&) = delete;

    /// Hands over a frame that a tick is about to ask for. Any thread; nothing happens without an EarlyUploads.
    static void offer(FramePtr frame);

    /// A texture that holds the whole of @p picture, if it came with a frame offered and is uploaded already; 0
    /// otherwise. The texture stays as it is until it is given back with release(), once nothing drawn from it is
    /// still to be drawn.
    uint32_t take(const PictureIdentity& picture);
    void release(uint32_t texture);

private:
    /// One texture of the thread's, and the frame whose pixels it holds.
    struct Slot {
        enum class State { Free, Uploading, Ready, Taken };
        State state = State::Free;
        uint32_t texture = 0;
        QSize size;
        FramePtr frame;
        QRect area;
        /// Marks the end of the GUI thread's drawing from the texture, which a new upload must wait for.
        void* drawn = nullptr;
    };

    void post(FramePtr frame);
    void run(QOpenGLContext* shared, const QSurfaceFormat& format);
    /// With the lock held: a slot for the next upload, or null when every one is taken.
    Slot* slotForUpload();

    std::unique_ptr<QOffscreenSurface> m_surface;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    FramePtr m_pending;
    /// One for the frame the tick holds, one for the next and one for the frame after it, which the thread may
    /// upload before the tick lets go of the first.
    std::array<Slot, 3> m_slots;
    bool m_running = false; ///< Whether the thread got its context and takes frames.
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace sorvane
