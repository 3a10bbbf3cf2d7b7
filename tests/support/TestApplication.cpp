#include "support/TestApplication.h"

#include "core/OpenGLFormat.h"
#include "widgets/Theme.h"

namespace sorvane::test {

TestApplication::TestApplication(int& argc, char** argv)
{
    requestOpenGLFormat();
    m_application.emplace(argc, argv);
    QApplication::setOrganizationName("Sorvane");
    QApplication::setApplicationName("Sorvane");
    QApplication::setQuitOnLastWindowClosed(false);
    theme::applyToApplication();
}

} // namespace sorvane::test
