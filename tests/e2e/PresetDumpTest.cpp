/*
 * Runs the preset dump twice, first into a folder the test has not made, then with one picture's
 * path blocked.
 */
#include "e2e/RunningProgram.h"

#include <QDir>
#include <QImage>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

TEST(PresetDump, PicturesEveryTemplateWithoutADisplayAndReportsAFailure)
{
    const QStringList command{"-u", "DISPLAY", RunningProgram::executable(), "--dump-presets", "new/folder"};
    run("env", command);
    EXPECT_EQ(QDir("new/folder").entryList({"*.png"}).size(), 26);
    const QImage picture("new/folder/studio-news-lt.png");
    ASSERT_EQ(picture.size(), QSize(1920, 1080));
    // The first pixel must be fully transparent; the second must be opaque too, as the colour
    // comparison includes alpha.
    EXPECT_EQ(picture.pixelColor(90, 200).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(90, 850), QColor(209, 18, 27));

    // A folder under the picture's name makes that one write fail, leaving 25 of 26.
    ASSERT_TRUE(QFile::remove("new/folder/lt-chrome.png") && QDir().mkdir("new/folder/lt-chrome.png"));
    ChildProcess blocked;
    blocked.start("env", command);
    ASSERT_TRUE(blocked.waitForFinished(-1));
    EXPECT_EQ(blocked.exitCode(), 1);
    EXPECT_THAT(blocked.readAll().toStdString(), testing::HasSubstr("done: 25 ok, 1 failed"));
}

} // namespace
} // namespace sorvane::test
