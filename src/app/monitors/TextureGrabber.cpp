#include "app/monitors/TextureGrabber.h"

#include "app/Engine.h"
#include "engine/gl/OpenGLBackend.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace sorvane {

TextureGrabber::TextureGrabber()
    : m_surface(std::make_unique<QOffscreenSurface>()), m_context(std::make_unique<QOpenGLContext>())
{
    m_surface->create();
    m_context->setShareContext(QOpenGLContext::globalShareContext());
    m_context->create();
}

TextureGrabber::TextureGrabber(Engine& engine) : m_engine(&engine) {}

TextureGrabber::~TextureGrabber()
{
    if (m_context) {
        m_context->makeCurrent(m_surface.get());
        m_scaled.reset();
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
    m_copying.reset();
    // Without the engine's context its framebuffer has gone with it, and the object only forgets the name.
    if (m_engine && m_engine->isRunning())
        m_engine->makeCurrent();
    m_scaled.reset();
    m_image = {};
}

bool TextureGrabber::makeCurrent()
{
    if (m_context)
        return m_context->makeCurrent(m_surface.get());
    return m_engine && m_engine->isRunning() && m_engine->makeCurrent();
}

const QImage& TextureGrabber::grab(const Texture& texture, QSize size, uint64_t picture)
{
    if (!texture.isValid() || size.isEmpty() || !makeCurrent()) {
        m_copying.reset();
        m_image = {};
        return m_image;
    }
    const bool isNewSize = m_image.size() != size;
    if (isNewSize) {
        // In the window's own order, which the painter copies as it stands. It would convert any other in threads of
        // its own, and the view would wait for them whenever a busy machine ran them late.
        m_image = QImage(size, QImage::Format_RGB32);
        m_scaled = std::make_unique<QOpenGLFramebufferObject>(size);
        storeInImageOrder(*m_scaled);
        m_copying.reset();
    }

    if (m_context || isNewSize) {
        copy(texture, size);
        readScaled();
        m_shown = picture;
        if (m_context)
            m_context->doneCurrent();
        return m_image;
    }

    if (m_copying) {
        // Normally done by now: the tick in between has waited for what was queued in the engine's context.
        readScaled();
        m_shown = *std::exchange(m_copying, std::nullopt);
    }
    if (m_shown != picture) {
        copy(texture, size);
        m_copying = picture;
    }
    return m_image;
}

void TextureGrabber::storeInImageOrder(const QOpenGLFramebufferObject& framebuffer)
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

void TextureGrabber::copy(const Texture& texture, QSize size)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLint drawing = 0;
    GLint reading = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    const bool clipped = gl->glIsEnabled(GL_SCISSOR_TEST);
    gl->glDisable(GL_SCISSOR_TEST);

    GLuint original = 0;
    gl->glGenFramebuffers(1, &original);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_scaled->handle());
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

void TextureGrabber::readScaled()
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    GLint reading = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scaled->handle());
    gl->glReadPixels(0, 0, m_image.width(), m_image.height(), GL_BGRA, GL_UNSIGNED_BYTE, m_image.bits());
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
}

} // namespace sorvane
