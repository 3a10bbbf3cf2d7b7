#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/Logger.h"

#include <QApplication>

namespace {

int runMainWindow()
{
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
    QApplication application(argc, argv);
    configureApplication();

    const int exitCode = runMainWindow();

    Logger::shutdown();
    return exitCode;
}
