#include "e2e/RunningProgram.h"

namespace sorvane::test {
namespace {

TEST(Program, TakesAnInputToAirAndQuitsCleanly)
{
    RunningProgram program;
    EXPECT_TRUE(program.shows(Qt::black, RunningProgram::kProgramMonitor));

    program.press({"ctrl+shift+n"});
    constexpr int kColorRow = 8;
    program.press(QStringList(kColorRow, "Down") << "Return", "Sélection d'entrée");
    ASSERT_TRUE(program.shows(Qt::red, RunningProgram::kPreviewMonitor));

    program.press({"F2"});
    EXPECT_TRUE(program.shows(Qt::red, RunningProgram::kProgramMonitor));
    EXPECT_TRUE(program.shows(Qt::black, RunningProgram::kPreviewMonitor));

    // Another open window must not keep the process alive.
    program.press({"F11"});
    ASSERT_TRUE(program.logs("External fullscreen output opened"));
    EXPECT_EQ(program.quit(), 0);
    EXPECT_TRUE(program.logs("MainWindow destroyed"));
}

} // namespace
} // namespace sorvane::test
