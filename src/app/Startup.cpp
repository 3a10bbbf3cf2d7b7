/*
 * Sets up the process in two steps around the creation of the QApplication. What must be in force
 * before that object exists, such as the environment and the OpenGL format, belongs in the first
 * step, and what needs the object in the second.
 */
#include "app/Startup.h"

#include "core/Logger.h"
#include "core/OpenGLFormat.h"
#include "sources/FFmpegMessages.h"
#include "widgets/Theme.h"
#include "widgets/WheelGuard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <csignal>

namespace sorvane {

void prepareProcess(const char* programPath)
{
    // A closed pipe or socket, or a file grown to the size limit, must fail the write, not end the show.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // Logging starts before the first message is written on the next line.
    Logger::init("logs");
    Logger::get()->info("Sorvane {} starting", SORVANE_VERSION);
    maskFFmpegMessages();

    requestOpenGLFormat();

    const QString program = QFile::decodeName(programPath);
    const QString programFolder = program.isEmpty() ? QDir::currentPath() : QFileInfo(program).absolutePath();
    // Replaces any value already set. A program path of /opt/show/app gives /opt/show.
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(programFolder));
}

void configureApplication()
{
    QApplication::setOrganizationName("Sorvane");
    QApplication::setApplicationName("Sorvane");
    QApplication::setApplicationVersion(SORVANE_VERSION);
    QApplication::setWindowIcon(QIcon(":/icon.png"));
    QApplication::addLibraryPath(QApplication::applicationDirPath());
    // addLibraryPath() puts its path in front, so the plugins folder is searched before the
    // program's own.
    QApplication::addLibraryPath(QApplication::applicationDirPath() + "/plugins");
    theme::applyToApplication();
    guardWheelUntilFocused();
}

} // namespace sorvane
