#pragma once

#include <QCoreApplication>
#include <QSurfaceFormat>

namespace sorvane {

/// Asks for OpenGL 3.3 core, with textures shared between all widgets. Call before the application object exists.
inline void requestOpenGLFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // The render timer paces the show. Waiting for each window's vertical blank would divide its rate among them.
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace sorvane
