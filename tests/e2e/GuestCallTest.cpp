#include "e2e/RunningProgram.h"

#include "network/DevToolsSession.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>

namespace sorvane::test {
namespace {

/// A browser tab on the guest page, worked through the browser's DevTools protocol.
class GuestBrowser {
public:
    /// The camera shows @p cameraClip, a Y4M file.
    explicit GuestBrowser(const QString& cameraClip)
    {
        const QString launcher = QDir::current().filePath("guest-browser.sh");
        QFile script(launcher);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec /usr/bin/chromium --no-first-run --disable-background-networking "
                     "--disable-component-update --disable-sync --use-fake-ui-for-media-stream "
                     "--use-fake-device-for-media-stream --use-file-for-fake-video-capture=" +
                     cameraClip.toUtf8() + " \"$@\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QDir().mkpath("guest-profile");
        m_session.launch(launcher, "http://127.0.0.1:9088/call", {800, 600}, QDir::current().filePath("guest-profile"));
    }

    [[nodiscard]] bool connected()
    {
        return waitFor([this] { return m_session.isConnected(); });
    }

    /// Runs @p script in the page once the page has reached the call server.
    void run(const QString& script)
    {
        const QString whenConnected = "const wait = setInterval(() => {"
                                      "  if (document.getElementById('status').textContent !== 'Connected') return;"
                                      "  clearInterval(wait);"
                                      "  %1"
                                      "}, 20);";
        m_session.send("Runtime.evaluate", {{"expression", "{" + whenConnected.arg(script) + "}"}});
    }

    void close() { m_session.stop(); }

private:
    DevToolsSession m_session{"guest", [] { return false; }};
};

/// A two-tone picture, red above blue, as a camera clip.
QString makeCameraClip()
{
    const QString path = QDir::current().filePath("camera.y4m");
    ChildProcess ffmpeg("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=640x480:r=30", "-vf",
                                   "drawbox=x=0:y=240:w=640:h=240:color=blue:t=fill", "-frames:v", "30", "-pix_fmt",
                                   "yuv420p", path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    return path;
}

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
