#include "app/monitors/TextureView.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace sorvane {

TextureView::TextureView(const QColor& surround, QWidget* parent) : QOpenGLWidget(parent), m_surround(surround) {}

TextureView::~TextureView()
{
    // The base class destroys the context after this part of the object is gone.
    if (context())
        context()->disconnect(this);
    releasePainter();
}

void TextureView::showTexture(const Texture& texture)
{
    m_texture = texture;
    update();
}

QRect TextureView::pictureRect() const
{
    return fitInside(m_texture.size(), rect());
}

void TextureView::initializeGL()
{
    m_painter.emplace();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TextureView::releasePainter);
}

void TextureView::paintGL()
{
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(m_surround.redF(), m_surround.greenF(), m_surround.blueF(), 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    m_painter->draw(m_texture, pictureRect(), size());
}

void TextureView::releasePainter()
{
    makeCurrent();
    m_painter.reset();
    doneCurrent();
}

} // namespace sorvane
