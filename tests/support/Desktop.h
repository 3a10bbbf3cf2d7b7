#pragma once

#include <QSize>
#include <QWidget>

/// The test's X display shaped as a window manager would shape it. GUI thread only.
namespace sorvane::test {

/// Gives windows only @p room from the top left of the screen, as a window manager on a smaller screen reports it,
/// until destroyed. The constructor returns once the application sees the smaller room.
class SmallScreen {
public:
    explicit SmallScreen(QSize room);
    ~SmallScreen();

    SmallScreen(const SmallScreen&) = delete;
    SmallScreen& operator=(const SmallScreen&) = delete;
};

/// Asks the top-level window @p window, of this or another program, to close, as a window manager's close button does.
void askToClose(WId window);

} // namespace sorvane::test
