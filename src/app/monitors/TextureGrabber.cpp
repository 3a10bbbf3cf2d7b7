#include "app/monitors/TextureGrabber.h"

#include "engine/gl/OpenGLBackend.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace sorvane {

TextureGrabber::TextureGrabber()
{
    m_surface.create();
    m_context.setShareContext(QOpenGLContext::globalShareContext());
    m_context.create();
}

TextureGrabber::~TextureGrabber()
{
    m_context.makeCurrent(&m_surface);
    m_scaled.reset();
    m_context.doneCurrent();
}

bool TextureGrabber::isSoftwareRenderer()
{
    // Without any OpenGL, plain painting at least shows the window with its error message.
    if (!m_context.makeCurrent(&m_surface))
        return true;
    const QByteArray renderer(reinterpret_cast<const char*>(m_context.functions()->glGetString(GL_RENDERER)));
    m_context.doneCurrent();
    return drawsOnProcessor(renderer);
}

const QImage& TextureGrabber::grab(const Texture& texture, QSize size)
{
    if (!texture.isValid() || size.isEmpty() || !m_context.makeCurrent(&m_surface)) {
        m_image = {};
        return m_image;
    }
    if (m_image.size() != size) {
        // In the texture's own order, which a software renderer copies as it stands and the painter still draws
        // quickly; any other order costs it a conversion of every pixel.
        m_image = QImage(size, QImage::Format_RGBX8888);
        m_scaled = std::make_unique<QOpenGLFramebufferObject>(size);
    }

    QOpenGLExtraFunctions* gl = m_context.extraFunctions();
    GLuint original = 0;
    gl->glGenFramebuffers(1, &original);
    m_scaled->bind();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, original);
    gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.handle, 0);
    // The target rectangle is upside down, because an image starts with its top row.
    gl->glBlitFramebuffer(0, 0, texture.width, texture.height, 0, size.height(), size.width(), 0, GL_COLOR_BUFFER_BIT,
                          size == texture.size() ? GL_NEAREST : GL_LINEAR);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scaled->handle());
    gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, m_image.bits());
    gl->glDeleteFramebuffers(1, &original);
    m_context.doneCurrent();
    return m_image;
}

} // namespace sorvane
