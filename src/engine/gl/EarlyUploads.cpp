/*
 * Copies offered frames into textures on a worker thread and lends the finished ones to the GUI
 * thread. A frame enters through offer(), waits as the one pending frame and is written by run()
 * into a slot. The slot goes from Free or Ready to Uploading, to Ready, to Taken with take(), and
 * back to Free with release(), with m_mutex held at each change. A slot that is never released
 * stays out of use, since slotForUpload() passes over it.
 */
#include "engine/gl/EarlyUploads.h"

#include "core/Logger.h"
#include "core/RealtimeScheduling.h"
#include "engine/gl/CopyThreads.h"
#include "sources/UploadOffers.h"

#include <QOpenGLExtraFunctions>

namespace sorvane {
namespace {

/// How long the thread waits for the drawing from a texture to end before it writes the texture again.
constexpr GLuint64 kLongestDrawingNs = 100'000'000;

std::mutex g_currentLock;
EarlyUploads* g_current = nullptr;

// Clipped to the picture, so that the upload reads no pixel outside the frame's rows: content at
// (-10, 0) of 50 x 20 becomes (0, 0) of 40 x 20.
QRect areaOf(const AVFrameBundle& frame)
{
    const QRect whole(0, 0, frame.width, frame.height);
    return frame.content ? *frame.content & whole : whole;
}

} // namespace

EarlyUploads::EarlyUploads()
{
    QOpenGLContext* shared = QOpenGLContext::currentContext();
    if (!shared)
        return;
    setUploadOffers(&EarlyUploads::offer);
    // The surface must be made on the GUI thread; the context is made on the thread that uses it.
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(shared->format());
    m_surface->create();
    try {
        m_thread = std::thread([this, shared, format = shared->format()] { run(shared, format); });
    } catch (const std::system_error& error) {
        Logger::get()->warn("[EarlyUploads] No thread: frames drawn ahead are uploaded by the tick: {}", error.what());
        return;
    }
    // Frames offered before run() has its context do arrive from here on, but post() drops them.
    const std::lock_guard lock(g_currentLock);
    g_current = this;
}

EarlyUploads::~EarlyUploads()
{
    {
        // Taken off the global first, so that no offer() can reach this object while it goes; the
        // join then comes before the members that the thread uses are destroyed.
        const std::lock_guard lock(g_currentLock);
        if (g_current == this)
            g_current = nullptr;
    }
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, or the thread could test the flag, miss the change and sleep through
        // the notification.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void EarlyUploads::offer(FramePtr frame)
{
    // OpenGL takes the row length in pixels of 4 bytes: for a width of 1920, 7680 bytes pass, 7682
    // do not divide and 7600 give only 1900 pixels.
    if (!frame || !frame->hasPicture() || frame->bytesPerRow() % 4 != 0 || frame->bytesPerRow() / 4 < frame->width)
        return;
    // Held through post(), which keeps the object from being destroyed meanwhile. The order is
    // this lock, then m_mutex.
    const std::lock_guard lock(g_currentLock);
    if (g_current)
        g_current->post(std::move(frame));
}

void EarlyUploads::post(FramePtr frame)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        m_pending = std::move(frame);
    }
    m_changed.notify_all();
}

uint32_t EarlyUploads::take(const PictureIdentity& picture)
{
    // The thread holds the lock only between two uploads, never during one.
    const std::lock_guard lock(m_mutex);
    for (Slot& slot : m_slots) {
        // Outside the slot's area the texture holds leftovers or undefined pixels, so a 1920 x
        // 1080 picture whose content covered only 200 rows is not handed out.
        if (slot.state == Slot::State::Ready && picture.matches(*slot.frame) &&
            slot.area.contains(QRect(0, 0, picture.width(), picture.height()))) {
            slot.state = Slot::State::Taken;
            return slot.texture;
        }
    }
    return 0;
}

void EarlyUploads::release(uint32_t texture)
{
    // Without a context, as when the last reader goes after the engine's, nothing is drawn any more.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    QOpenGLExtraFunctions* gl = context ? context->extraFunctions() : nullptr;
    GLsync drawn = gl ? gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
    // The thread waits on the fence from another context, and such a wait may never end unless the
    // fence was flushed here.
    if (gl)
        gl->glFlush();
    const std::lock_guard lock(m_mutex);
    for (Slot& slot : m_slots) {
        if (slot.state == Slot::State::Taken && slot.texture == texture) {
            slot.state = Slot::State::Free;
            slot.frame.reset();
            // The slot now owns the fence; one that no slot took is deleted below.
            slot.drawn = std::exchange(drawn, nullptr);
        }
    }
    if (drawn)
        gl->glDeleteSync(drawn);
}

EarlyUploads::Slot* EarlyUploads::slotForUpload()
{
    Slot* chosen = nullptr;
    for (Slot& slot : m_slots) {
        if (slot.state == Slot::State::Free)
            return &slot;
        // A frame uploaded but not asked for yet gives way to a newer one.
        if (slot.state == Slot::State::Ready)
            chosen = &slot;
    }
    return chosen;
}

void EarlyUploads::run(QOpenGLContext* shared, const QSurfaceFormat& format)
{
    // The tick waits for a frame on its way here.
    followTickScheduling();
    std::unique_ptr<QOpenGLContext> context = makeContextHere(shared, format, m_surface.get());
    if (!context) {
        Logger::get()->warn("[EarlyUploads] No context: frames drawn ahead are uploaded by the tick");
        return;
    }
    QOpenGLExtraFunctions& gl = *context->extraFunctions();

    std::unique_lock lock(m_mutex);
    m_running = true;
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_pending; });
        if (m_stopping)
            break;
        Slot* slot = slotForUpload();
        if (!slot) {
            // With the frame kept, the wait would return at once without letting go of the lock,
            // and the loop would spin and shut out take() and release().
            m_pending.reset();
            continue;
        }
        FramePtr uploading = std::exchange(m_pending, nullptr);
        // Neither take() nor release() touches a slot in this state, so its fields can be used
        // below without the lock.
        slot->state = Slot::State::Uploading;
        slot->frame.reset();
        const auto drawn = static_cast<GLsync>(std::exchange(slot->drawn, nullptr));
        lock.unlock();

        if (drawn) {
            gl.glClientWaitSync(drawn, 0, kLongestDrawingNs);
            gl.glDeleteSync(drawn);
        }
        const AVFrameBundle& frame = *uploading;
        const QSize size(frame.width, frame.height);
        // A new slot's size is invalid, so its first upload makes the texture; frames of an
        // unchanged size reuse it.
        if (slot->size != size) {
            gl.glDeleteTextures(1, &slot->texture);
            gl.glGenTextures(1, &slot->texture);
            gl.glBindTexture(GL_TEXTURE_2D, slot->texture);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            nullptr);
            slot->size = size;
        }
        const QRect area = areaOf(frame);
        gl.glBindTexture(GL_TEXTURE_2D, slot->texture);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.bytesPerRow() / 4);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, area.left(), area.top(), area.width(), area.height(), GL_RGBA,
                           GL_UNSIGNED_BYTE, frame.row(area.top()) + ptrdiff_t(area.left()) * 4);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        // The tick draws from the texture as soon as it finds it ready.
        gl.glFinish();

        lock.lock();
        slot->frame = std::move(uploading);
        slot->area = area;
        slot->state = Slot::State::Ready;
    }
    m_running = false;
    m_pending.reset();
    for (Slot& slot : m_slots) {
        slot.frame.reset();
        if (slot.drawn)
            gl.glDeleteSync(static_cast<GLsync>(slot.drawn));
        gl.glDeleteTextures(1, &slot.texture);
    }
    lock.unlock();
    destroyContextHere(std::move(context));
}

} // namespace sorvane
