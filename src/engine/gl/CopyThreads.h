#pragma once

#include "core/ParallelRows.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sorvane {

/// Held while a context of a thread other than the GUI thread is made or destroyed. Contexts made or destroyed on
/// several threads at once corrupt the heap now and then, so they come and go one after another.
std::mutex& contextMakingLock();

/// Makes a context of @p format that shares the textures of @p shared, current on @p surface, on a thread other than
/// the GUI thread; null when that fails.
std::unique_ptr<QOpenGLContext> makeContextHere(QOpenGLContext* shared, const QSurfaceFormat& format,
                                                QOffscreenSurface* surface);

/// Destroys a context that makeContextHere() made on this thread, once nobody else makes or destroys one.
void destroyContextHere(std::unique_ptr<QOpenGLContext> context);

/// Threads that copy pictures out of textures a few rows each, in OpenGL contexts of their own that share the
/// textures of the context current when they were made. A renderer that draws on the processor makes a copy on the
/// thread that asks for it, and one thread alone fills less than half of the memory's bandwidth: shared, a copy takes
/// less than half the time, and next to none of the caller's. Created, called and destroyed on the GUI thread, with
/// that same context current. Every copy needs the drawing of both textures finished, and the caller's next use of
/// the target sees what was copied.
class CopyThreads {
public:
    explicit CopyThreads(int threads);
    ~CopyThreads();
    CopyThreads(const CopyThreads&) = delete;
    CopyThreads& operator=(const CopyThreads&) = delete;

    /// Whether every thread got its context. Without them, nothing may be copied through them.
    bool isReady() const { return m_isReady; }

    /// Reads @p texture into rows that lie @p stride bytes apart, a multiple of four. The caller's read framebuffer
    /// shows the texture: the rows that the threads leave are read through it.
    void read(uint32_t texture, QSize size, uint8_t* pixels, int stride);

    /// Copies @p from of @p source to @p to, of the same size, in @p target. The caller's read framebuffer shows the
    /// source and its draw framebuffer the target, without a scissor test: the rows that the threads leave are
    /// copied through them.
    void copy(uint32_t source, uint32_t target, const QRect& from, const QRect& to);

private:
    void beginThread(int index, QOpenGLContext* shared, const QSurfaceFormat& format);

    std::vector<std::unique_ptr<QOffscreenSurface>> m_surfaces;
    std::unique_ptr<ParallelRows> m_rows;
    bool m_isReady = false;
};

} // namespace sorvane
