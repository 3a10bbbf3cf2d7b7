#pragma once

#include <QCoreApplication>
#include <QSurfaceFormat>

#include <thread>

namespace sorvane {

/// Asks for OpenGL 3.3 core, with textures shared between all widgets. Call before the application object exists.
inline void requestOpenGLFormat()
{
    // The software renderer draws with one thread per processor unless told otherwise. Four draw the show in time, and
    // when other work keeps the processors busy, the tick waits less for them than for one per processor.
    constexpr unsigned kSoftwareDrawingThreads = 4;
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS") && std::thread::hardware_concurrency() > kSoftwareDrawingThreads)
        qputenv("LP_NUM_THREADS", QByteArray::number(kSoftwareDrawingThreads));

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
