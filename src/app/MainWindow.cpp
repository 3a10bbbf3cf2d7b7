#include "app/MainWindow.h"

namespace sorvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Sorvane");
    resize(1366, 768);
}

} // namespace sorvane
