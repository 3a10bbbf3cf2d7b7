#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/Logger.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace sorvane;

    prepareProcess(argc > 0 ? argv[0] : "");
    QApplication application(argc, argv);
    configureApplication();

    MainWindow window;
    window.showMaximized();
    const int exitCode = QApplication::exec();

    Logger::shutdown();
    return exitCode;
}
