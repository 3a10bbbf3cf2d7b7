#pragma once

#include <QMainWindow>

namespace sorvane {

/// The operator's window. GUI thread only.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace sorvane
