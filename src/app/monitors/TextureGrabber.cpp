#include "app/monitors/TextureGrabber.h"

#include "engine/gl/OpenGLBackend.h"
#include "studio/Engine.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <algorithm>

namespace sorvane {
namespace {

/// Gives the framebuffer's texture the image's order of channels, in which it is read back.
void storeInImageOrder(const QOpenGLFramebufferObject& framebuffer)
{
    // Asked for no particular layout and given in the image's order, the texture is kept in that order. Reading it
    // back is then a plain copy, which the software renderer would otherwise make pixel by pixel.
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    GLint bound = 0;
    gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    gl->glBindTexture(GL_TEXTURE_2D, framebuffer.texture());
    const QSize size = framebuffer.size();
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width(), size.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

} // namespace

ScaledCopies::ScaledCopies() = default;

ScaledCopies::~ScaledCopies() = default;

std::shared_ptr<ScaledCopies::Copy> ScaledCopies::find(uint64_t picture, QSize size) const
{
    const auto found = std::ranges::find_if(
        m_copies, [&](const auto& copy) { return copy->picture == picture && copy->image.size() == size; });
    return found != m_copies.end() ? *found : nullptr;
}

std::shared_ptr<ScaledCopies::Copy> ScaledCopies::take(QSize size)
{
    const auto isFree = [](const std::shared_ptr<Copy>& copy) { return copy.use_count() == 1; };
    std::erase_if(m_copies, [&](const auto& copy) { return isFree(copy) && copy->image.size() != size; });
    if (const auto free = std::ranges::find_if(m_copies, isFree); free != m_copies.end())
        return *free;

    auto copy = std::make_shared<Copy>();
    // In the window's own order, which the painter copies as it stands. It would convert any other in threads of its
    // own, and the view would wait for them whenever a busy machine ran them late.
    copy->image = QImage(size, QImage::Format_RGB32);
    copy->framebuffer = std::make_unique<QOpenGLFramebufferObject>(size);
    storeInImageOrder(*copy->framebuffer);
    m_copies.push_back(copy);
    return copy;
}

TextureGrabber::TextureGrabber()
    : m_surface(std::make_unique<QOffscreenSurface>()),
      m_context(std::make_unique<QOpenGLContext>()),
      m_copies(std::make_shared<ScaledCopies>())
{
    m_surface->create();
    m_context->setShareContext(QOpenGLContext::globalShareContext());
    m_context->create();
}

TextureGrabber::TextureGrabber(Engine& engine, std::shared_ptr<ScaledCopies> shared)
    : m_engine(&engine), m_copies(shared ? std::move(shared) : std::make_shared<ScaledCopies>())
{
}

TextureGrabber::~TextureGrabber()
{
    if (m_context) {
        m_context->makeCurrent(m_surface.get());
        m_shown.reset();
        m_copies->clear();
        m_context->doneCurrent();
    } else {
        release();
    }
}

bool TextureGrabber::isSoftwareRenderer()
{
    // Without any OpenGL, plain painting at least shows the window with its error message.
    if (!makeCurrent())
        return true;
    const QByteArray renderer(
        reinterpret_cast<const char*>(QOpenGLContext::currentContext()->functions()->glGetString(GL_RENDERER)));
    if (m_context)
        m_context->doneCurrent();
    return drawsOnProcessor(renderer);
}

void TextureGrabber::release()
{
    // Without the engine's context its framebuffers have gone with it, and the objects only forget the names.
    if (m_engine && m_engine->isRunning())
        m_engine->makeCurrent();
    m_pending.reset();
    m_shown.reset();
    m_copies->clear();
}

bool TextureGrabber::makeCurrent()
{
    if (m_context)
        return m_context->makeCurrent(m_surface.get());
    return m_engine && m_engine->isRunning() && m_engine->makeCurrent();
}

const QImage& TextureGrabber::grab(const Texture& texture, QSize size, uint64_t picture)
{
    static const QImage none;
    if (!texture.isValid() || size.isEmpty() || !makeCurrent()) {
        m_pending.reset();
        m_shown.reset();
        return none;
    }

    if (m_context || !m_shown || m_shown->image.size() != size) {
        m_pending.reset();
        m_shown.reset();
        m_shown = copyOf(texture, size, picture);
        readBack(*m_shown);
        if (m_context)
            m_context->doneCurrent();
        return m_shown->image;
    }

    if (m_pending) {
        // Normally done by now: the tick in between has waited for what was queued in the engine's context.
        readBack(*m_pending);
        m_shown = std::exchange(m_pending, nullptr);
    }
    if (m_shown->picture != picture)
        m_pending = copyOf(texture, size, picture);
    return m_shown->image;
}

std::shared_ptr<TextureGrabber::Copy> TextureGrabber::copyOf(const Texture& texture, QSize size, uint64_t picture)
{
    if (std::shared_ptr<Copy> copy = m_copies->find(picture, size))
        return copy;
    std::shared_ptr<Copy> copy = m_copies->take(size);
    copy->picture = picture;
    copy->isRead = false;
    scale(texture, *copy);
    return copy;
}

void TextureGrabber::scale(const Texture& texture, Copy& copy)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLint drawing = 0;
    GLint reading = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    const bool clipped = gl->glIsEnabled(GL_SCISSOR_TEST);
    gl->glDisable(GL_SCISSOR_TEST);

    const QSize size = copy.image.size();
    GLuint original = 0;
    gl->glGenFramebuffers(1, &original);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer->handle());
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, original);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.handle, 0);
    // The target rectangle is upside down, because an image starts with its top row.
    gl->glBlitFramebuffer(0, 0, texture.width, texture.height, 0, size.height(), size.width(), 0, GL_COLOR_BUFFER_BIT,
                          size == texture.size() ? GL_NEAREST : GL_LINEAR);
    gl->glDeleteFramebuffers(1, &original);

    if (clipped)
        gl->glEnable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawing));
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
    // Under way while the rest of the window is painted.
    gl->glFlush();
}

void TextureGrabber::readBack(Copy& copy)
{
    if (std::exchange(copy.isRead, true))
        return;
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLint reading = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, copy.framebuffer->handle());
    gl->glReadPixels(0, 0, copy.image.width(), copy.image.height(), GL_BGRA, GL_UNSIGNED_BYTE, copy.image.bits());
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
}

} // namespace sorvane
