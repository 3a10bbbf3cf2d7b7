#include "app/Docks.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QStyle>

namespace sorvane {
namespace {

constexpr QMargins kDockClearance{12, 0, 12, 56};

} // namespace

QDockWidget* addFloatingDock(QMainWindow& window, const QString& title, const QString& objectName, QWidget* content,
                             Qt::Alignment side)
{
    auto* dock = new QDockWidget(title, &window);
    dock->setObjectName(objectName);
    dock->setWidget(content);
    // A project's layout may have been restored before this dock existed.
    if (!window.restoreDockWidget(dock)) {
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setFloating(true);
        dock->adjustSize();
        // In a corner, where it leaves the transition controls free.
        dock->setGeometry(QStyle::alignedRect(Qt::LeftToRight, side | Qt::AlignBottom, dock->size(),
                                              window.geometry() - kDockClearance));
    }
    return dock;
}

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace sorvane
