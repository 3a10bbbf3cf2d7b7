/*
 * Follows one browser guest from joining to leaving, using the program's log to pace the steps and
 * its preview monitor to check the picture.
 */
#include "e2e/GuestBrowser.h"
#include "e2e/RunningProgram.h"

namespace sorvane::test {
namespace {

TEST(GuestCall, AGuestJoinsChatsAndIsOnAirUprightUntilItLeaves)
{
    const QString clip = makeCameraClip();
    RunningProgram program;
    GuestBrowser guest(clip);
    ASSERT_TRUE(guest.connected());
    ASSERT_TRUE(program.logs("CallSessionManager: new guest connected (id=10000)"));
    ASSERT_TRUE(program.logs("Call source id=10000 registered"));

    guest.run("document.getElementById('name').value = 'Ann';"
              "document.getElementById('join').click();");
    // Injected scripts run on the page's own time, so this wait keeps the chat from being sent
    // before the name is known.
    ASSERT_TRUE(program.logs("guest identified as 'Ann'"));
    guest.run("document.getElementById('message').value = 'Hello from the guest';"
              "document.getElementById('send').click();");
    EXPECT_TRUE(program.logs("chat from 'Ann': Hello from the guest"));

    // The guest is the only listed input.
    EXPECT_EQ(tcpCommand("FUNCTION PreviewInput Input=1"), "FUNCTION OK");
    // These points lie 0.15 above and below the preview monitor's centre; an upside-down picture
    // would swap the colours.
    EXPECT_TRUE(program.shows(Qt::red, {0.25, 0.2}));
    EXPECT_TRUE(program.shows(Qt::blue, {0.25, 0.5}));

    guest.close();
    EXPECT_TRUE(program.logs("Call source id=10000 removed"));
    EXPECT_EQ(program.quit(), 0);
}

} // namespace
} // namespace sorvane::test
