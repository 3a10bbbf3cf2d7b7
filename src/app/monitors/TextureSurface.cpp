/*
 * Keeps the latest texture and draws it over the whole widget at each repaint, with a painter that
 * lives exactly as long as the OpenGL context it was made for.
 */
#include "app/monitors/TextureSurface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace sorvane {

TextureSurface::~TextureSurface()
{
    // The base class destroys the context after this part of the object is gone.
    if (context())
        context()->disconnect(this);
    releasePainter();
}

void TextureSurface::showTexture(const Texture& texture)
{
    m_texture = texture;
    update();
}

void TextureSurface::initializeGL()
{
    m_painter.emplace();
    // Qt can replace the context during the widget's life, for instance when it moves to another
    // window; initializeGL() then runs again and makes a new painter.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TextureSurface::releasePainter);
}

void TextureSurface::paintGL()
{
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    m_painter->draw(m_texture, rect(), size());
}

void TextureSurface::releasePainter()
{
    // The blitter's OpenGL objects can only be freed while their context is current.
    makeCurrent();
    m_painter.reset();
    doneCurrent();
}

} // namespace sorvane
