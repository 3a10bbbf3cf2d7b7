#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace sorvane::test {

/// An OpenGL 3.3 core context that is current from its construction on and shares textures with every widget.
/// Make it the first member of a fixture.
class GlContext {
public:
    GlContext()
    {
        m_surface.create();
        m_context.setShareContext(QOpenGLContext::globalShareContext());
        if (!m_context.create() || !makeCurrent())
            qFatal("The test rig has no OpenGL 3.3 context");
    }

    bool makeCurrent() { return m_context.makeCurrent(&m_surface); }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
};

} // namespace sorvane::test
