/*
 * Writes a shell launcher that starts Chromium with a clip in place of its camera, opens the guest
 * page through it, and injects scripts that hold back until the page reads "Connected".
 */
#include "e2e/GuestBrowser.h"

#include "support/Process.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sorvane::test {

GuestBrowser::GuestBrowser(const QString& cameraClip)
{
    const QString launcher = QDir::current().filePath("guest-browser.sh");
    QFile script(launcher);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec /usr/bin/chromium --no-first-run --disable-background-networking "
                 "--disable-component-update --disable-sync --use-fake-ui-for-media-stream "
                 "--use-fake-device-for-media-stream --use-file-for-fake-video-capture=" +
                 cameraClip.toUtf8() + " \"$@\"\n");
    // Closing flushes the text and has to precede the launch: Linux refuses to execute a file
    // still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QDir().mkpath("guest-profile");
    m_session.launch(launcher, "http://127.0.0.1:9088/call", {800, 600}, QDir::current().filePath("guest-profile"));
}

void GuestBrowser::run(const QString& script)
{
    // The page polls every 20 ms, so the script may run after this call returns; callers await its
    // effect.
    const QString whenConnected = "const wait = setInterval(() => {"
                                  "  if (document.getElementById('status').textContent !== 'Connected') return;"
                                  "  clearInterval(wait);"
                                  "  %1"
                                  "}, 20);";
    // The outer braces give each call its own scope, so a second call can declare wait again.
    m_session.send("Runtime.evaluate", {{"expression", "{" + whenConnected.arg(script) + "}"}});
}

QString makeCameraClip()
{
    const QString path = QDir::current().filePath("camera.y4m");
    // The blue box starts at row 240 of 480.
    ChildProcess ffmpeg("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=640x480:r=30", "-vf",
                                   "drawbox=x=0:y=240:w=640:h=240:color=blue:t=fill", "-frames:v", "30", "-pix_fmt",
                                   "yuv420p", path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    return path;
}

} // namespace sorvane::test
