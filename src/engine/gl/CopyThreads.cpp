/*
 * Splits the reading and copying of textures into bands of rows for several threads, each with an
 * OpenGL context that shares the caller's textures. The constructor makes the surfaces, starts the
 * workers and waits until each has tried to get its context. The work in read() and copy() may run
 * on a worker or on the caller's thread; t_worker tells them apart, and only a worker attaches the
 * textures to framebuffers of its own.
 */
#include "engine/gl/CopyThreads.h"

#include "core/Logger.h"

#include <QOpenGLExtraFunctions>

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>

namespace sorvane {
namespace {

/// A worker's context and the framebuffers through which it copies, while the worker runs.
struct Worker {
    std::unique_ptr<QOpenGLContext> context;
    GLuint reading = 0;
    GLuint drawing = 0;
};

// Its context stays null on the caller's thread, which then works through the framebuffers that
// the caller has bound.
thread_local Worker t_worker;

/// Points @p framebuffer of a worker at @p texture. Attachments last for one run of rows only: once the caller
/// deletes a texture, its name may stand for another.
void attach(QOpenGLExtraFunctions& gl, GLenum binding, GLuint framebuffer, GLuint texture)
{
    gl.glBindFramebuffer(binding, framebuffer);
    gl.glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

} // namespace

std::mutex& contextMakingLock()
{
    static std::mutex making;
    return making;
}

std::unique_ptr<QOpenGLContext> makeContextHere(QOpenGLContext* shared, const QSurfaceFormat& format,
                                                QOffscreenSurface* surface)
{
    // Declared before the context, so that after a failure the context is destroyed while the lock
    // is still held.
    const std::lock_guard lock(contextMakingLock());
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    context->setShareContext(shared);
    if (!context->create() || !context->makeCurrent(surface))
        return nullptr;
    return context;
}

void destroyContextHere(std::unique_ptr<QOpenGLContext> context)
{
    if (!context)
        return;
    const std::lock_guard lock(contextMakingLock());
    context->doneCurrent();
    // Reset by hand, because the parameter would otherwise outlive the lock.
    context.reset();
}

CopyThreads::CopyThreads(int threads)
{
    QOpenGLContext* shared = QOpenGLContext::currentContext();
    // Leaves m_rows null and isReady() false. read() and copy() use m_rows without a test, so
    // isReady() has to be asked first.
    if (!shared || threads <= 0)
        return;
    // Surfaces must be made on the GUI thread; the contexts are made on the threads that use them.
    for (int i = 0; i < threads; ++i) {
        auto surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(shared->format());
        surface->create();
        m_surfaces.push_back(std::move(surface));
    }

    // Shared with the workers, which may still be leaving count_down() when the wait here ends.
    struct Start {
        explicit Start(int threads) : begun(threads) {}
        std::latch begun;
        std::atomic<int> ready = 0;
    };
    const auto start = std::make_shared<Start>(threads);
    m_rows = std::make_unique<ParallelRows>(
        threads,
        [this, shared, format = shared->format(), start](int index) {
            beginThread(index, shared, format);
            if (t_worker.context)
                ++start->ready;
            // Counted down after a failure too, or the constructor would wait forever. `ready` is
            // raised first, so its value is final once the wait ends.
            start->begun.count_down();
        },
        [](int) {
            if (!t_worker.context)
                return;
            const GLuint framebuffers[] = {t_worker.reading, t_worker.drawing};
            // Deleting framebuffers needs their context current, so this comes before the context
            // goes.
            QOpenGLContext::currentContext()->functions()->glDeleteFramebuffers(2, framebuffers);
            destroyContextHere(std::move(t_worker.context));
            t_worker = {};
        });
    start->begun.wait();
    m_isReady = start->ready == threads;
    if (!m_isReady)
        Logger::get()->warn("[CopyThreads] Only {} of {} threads got a context: pictures are copied on one",
                            start->ready.load(), threads);
}

// Members are destroyed in reverse order, so m_rows goes before the surfaces that its workers'
// contexts use.
CopyThreads::~CopyThreads() = default;

void CopyThreads::beginThread(int index, QOpenGLContext* shared, const QSurfaceFormat& format)
{
    t_worker.context = makeContextHere(shared, format, m_surfaces[size_t(index)].get());
    if (!t_worker.context)
        return;
    // Contexts that share textures still do not share framebuffers, so every worker makes its own
    // pair.
    t_worker.context->functions()->glGenFramebuffers(1, &t_worker.reading);
    t_worker.context->functions()->glGenFramebuffers(1, &t_worker.drawing);
}

void CopyThreads::read(uint32_t texture, QSize size, uint8_t* pixels, int stride)
{
    m_rows->run(0, size.height(), [&](int top, int bottom) {
        QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
        if (t_worker.context)
            attach(gl, GL_READ_FRAMEBUFFER, t_worker.reading, texture);
        // Counted in pixels: a stride of 7744 bytes becomes 1936.
        gl.glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
        // Returns with the pixels already in memory, so unlike copy() this needs no glFinish().
        gl.glReadPixels(0, top, size.width(), bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels + ptrdiff_t(top) * stride);
        // Back to the default, since this may be the caller's own context.
        gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (t_worker.context)
            attach(gl, GL_READ_FRAMEBUFFER, t_worker.reading, 0);
    });
}

void CopyThreads::copy(uint32_t source, uint32_t target, const QRect& from, const QRect& to)
{
    const QPoint offset = to.topLeft() - from.topLeft();
    // QRect's bottom() is the last row itself, while the range ends one past it.
    m_rows->run(to.top(), to.bottom() + 1, [&](int top, int bottom) {
        QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
        if (t_worker.context) {
            attach(gl, GL_READ_FRAMEBUFFER, t_worker.reading, source);
            attach(gl, GL_DRAW_FRAMEBUFFER, t_worker.drawing, target);
        }
        // The band is in target rows. If `from` starts at row 10 and `to` at row 50, the offset is
        // 40, and target rows 60 to 80 come from 20 to 40.
        gl.glBlitFramebuffer(from.left(), top - offset.y(), from.right() + 1, bottom - offset.y(), to.left(), top,
                             to.right() + 1, bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (t_worker.context) {
            attach(gl, GL_READ_FRAMEBUFFER, t_worker.reading, 0);
            attach(gl, GL_DRAW_FRAMEBUFFER, t_worker.drawing, 0);
            // The caller goes on with the target once the rows are done, in its own context.
            gl.glFinish();
        }
    });
}

} // namespace sorvane
