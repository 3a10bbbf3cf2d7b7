#include "app/MainWindow.h"
#include "app/PresetDump.h"
#include "app/Startup.h"
#include "core/Logger.h"
#include "core/RealtimeScheduling.h"

#include <QApplication>

namespace {

int runStudio(int& argc, char* argv[])
{
    QApplication application(argc, argv);
    sorvane::configureApplication();
    sorvane::scheduleTickInRealTime();

    sorvane::MainWindow window;
    // Unlike quit(), exit() asks no other window for its consent.
    QObject::connect(&window, &sorvane::MainWindow::exitRequested, &QApplication::exit);
    window.showMaximized();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace sorvane;

    prepareProcess(argc > 0 ? argv[0] : "");

    const std::optional<QString> dumpFolder = presetDumpFolder({argv, size_t(argc)});
    const int exitCode = dumpFolder ? dumpPresets(*dumpFolder) : runStudio(argc, argv);

    Logger::shutdown();
    return exitCode;
}
