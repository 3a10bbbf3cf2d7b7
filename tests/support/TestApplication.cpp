/*
 * Builds the QApplication that tests and benchmarks share, once the Sandbox, declared before it,
 * already stands, and gives it its name and theme.
 */
#include "support/TestApplication.h"

#include "core/OpenGLFormat.h"
#include "core/RealtimeScheduling.h"
#include "widgets/Theme.h"
#include "widgets/WheelGuard.h"

namespace sorvane::test {

TestApplication::TestApplication(int& argc, char** argv, Start start)
{
    requestOpenGLFormat();
    if (start == Start::AsTheProgram)
        startInRealTime([&] { m_application.emplace(argc, argv); });
    else
        m_application.emplace(argc, argv);
    QApplication::setOrganizationName("Sorvane");
    QApplication::setApplicationName("Sorvane");
    // Otherwise closing the last window would quit the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    theme::applyToApplication();
    guardWheelUntilFocused();
}

} // namespace sorvane::test
