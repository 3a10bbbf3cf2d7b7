#pragma once

#include <QSize>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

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

class ChildProcess;

/// A window manager on the test's display, as an operator's desktop has one: it frames, places and moves windows
/// itself. It leaves windows only @p room from the top left of the screen, as on a smaller screen, until destroyed.
/// The constructor returns once windows are managed and the application sees that room, the destructor once it sees
/// the whole screen again.
class WindowManager {
public:
    explicit WindowManager(QSize room);
    ~WindowManager();

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProcess> m_process;
};

/// Asks the top-level window @p window, of this or another program, to close, as a window manager's close button does.
void askToClose(WId window);

/// Whether the window manager stacks the top-level window @p upper above @p lower, as it tells other programs.
bool stacksAbove(WId upper, WId lower);

} // namespace sorvane::test
