#pragma once

#include "engine/Texture.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

class QOpenGLFramebufferObject;

namespace sorvane {

/// Turns one of the compositor's textures into an image of the size wanted. GUI thread only; it works in a shared
/// context of its own and leaves none current.
class TextureGrabber {
public:
    TextureGrabber();
    ~TextureGrabber();

    /// Whether OpenGL is emulated on the processor.
    bool isSoftwareRenderer();

    /// Upright and opaque; null for an invalid texture or an empty size. Good until the next call.
    const QImage& grab(const Texture& texture, QSize size);

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_scaled;
    QImage m_image;
};

} // namespace sorvane
