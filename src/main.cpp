#include "app/MainWindow.h"
#include "app/PresetDump.h"
#include "app/QuitSignals.h"
#include "app/Startup.h"
#include "core/Logger.h"
#include "core/LooseThread.h"
#include "core/RealtimeScheduling.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

int runStudio(int& argc, char* argv[])
{
    // A software renderer starts its drawing threads along with the application, and the tick waits for them.
    std::optional<QApplication> application;
    sorvane::startInRealTime([&] { application.emplace(argc, argv); });
    sorvane::configureApplication();

    sorvane::MainWindow window;
    // Unlike quit(), exit() asks no other window for its consent.
    QObject::connect(&window, &sorvane::MainWindow::exitRequested, &QApplication::exit);
    const sorvane::QuitSignals quitSignals([&window](const char* name) {
        sorvane::Logger::get()->info("{} received: the show ends as when its window is closed", name);
        window.close();
    });
    window.showMaximized();
    window.prepareWindows();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace sorvane;

    prepareProcess(argc > 0 ? argv[0] : "");

    const std::optional<QString> dumpFolder = presetDumpFolder({argv, size_t(argc)});
    const int exitCode = dumpFolder ? dumpPresets(*dumpFolder) : runStudio(argc, argv);

    // An input removed while its file still opened, or a peer's file still read as the servers closed, left a thread
    // that ends as soon as its reading gives up. One held for good, by a file that never opens or a mount that hangs,
    // must not meet the statics that the process's end destroys.
    const bool alone = LooseThread::waitForAll(std::chrono::seconds(2));
    if (!alone)
        Logger::get()->warn(
            "A file that never opened, or was never read, still holds a thread: the program ends without waiting for it");
    Logger::shutdown();
    if (!alone) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
