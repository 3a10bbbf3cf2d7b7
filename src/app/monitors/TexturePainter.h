#pragma once

#include "engine/Texture.h"

#include <QOpenGLTextureBlitter>
#include <QRect>

namespace sorvane {

/// The largest rectangle with the proportions of @p picture that fits, centred, in @p area.
QRect fitInside(QSize picture, const QRect& area);

/// Draws the compositor's textures in a widget's own OpenGL context, which must be current for every call and for
/// the destructor.
class TexturePainter {
public:
    /// Draws @p texture upright and opaque over @p target, in the coordinates of a widget of @p widgetSize.
    /// An invalid texture draws nothing.
    void draw(const Texture& texture, const QRect& target, QSize widgetSize);

private:
    QOpenGLTextureBlitter m_blitter;
};

} // namespace sorvane
