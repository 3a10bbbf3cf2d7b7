#pragma once

#include <QString>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace sorvane {

/// A new dock around @p content: where a restored layout wants it, or else floating at the bottom of @p window.
QDockWidget* addFloatingDock(QMainWindow& window, const QString& title, const QString& objectName, QWidget* content,
                             Qt::Alignment side);

void bringToFront(QWidget& window);

} // namespace sorvane
