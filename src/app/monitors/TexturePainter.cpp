/*
 * Fits a picture into an area without distortion and draws a texture over a rectangle of the
 * current framebuffer, creating the blitter at the first draw that needs it.
 */
#include "app/monitors/TexturePainter.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace sorvane {

QRect fitInside(QSize picture, const QRect& area)
{
    // A 1920x1080 picture in a 400x400 area becomes 400x225; of the 175 rows left over, 87 go
    // above it.
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    const QSize slack = area.size() - size;
    return {area.topLeft() + QPoint(slack.width() / 2, slack.height() / 2), size};
}

void TexturePainter::draw(const Texture& texture, const QRect& target, QSize widgetSize)
{
    if (!texture.isValid() || (!m_blitter.isCreated() && !m_blitter.create()))
        return;

    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    gl->glDisable(GL_BLEND);
    // With alpha writes masked off, transparent texels cannot make the widget's own framebuffer
    // transparent.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    m_blitter.bind();
    m_blitter.blit(texture.handle, QOpenGLTextureBlitter::targetTransform(target, QRect({}, widgetSize)),
                   QOpenGLTextureBlitter::OriginBottomLeft);
    m_blitter.release();
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

} // namespace sorvane
