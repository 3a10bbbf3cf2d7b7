#include "e2e/GuestBrowser.h"
#include "e2e/RunningProgram.h"

#include <QTcpSocket>

namespace sorvane::test {
namespace {

void sendTcpLine(const QByteArray& line)
{
    QTcpSocket tcp;
    tcp.connectToHost("127.0.0.1", 8099);
    ASSERT_TRUE(tcp.waitForConnected(5000));
    tcp.write(line + "\r\n");
    ASSERT_TRUE(waitFor([&] { return tcp.canReadLine(); }));
}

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
    ASSERT_TRUE(program.logs("guest identified as 'Ann'"));
    guest.run("document.getElementById('message').value = 'Hello from the guest';"
              "document.getElementById('send').click();");
    EXPECT_TRUE(program.logs("chat from 'Ann': Hello from the guest"));

    // The guest is the only listed input.
    sendTcpLine("FUNCTION PreviewInput Input=1");
    EXPECT_TRUE(program.shows(Qt::red, {0.25, 0.2}));
    EXPECT_TRUE(program.shows(Qt::blue, {0.25, 0.5}));

    guest.close();
    EXPECT_TRUE(program.logs("Call source id=10000 removed"));
    EXPECT_EQ(program.quit(), 0);
}

} // namespace
} // namespace sorvane::test
