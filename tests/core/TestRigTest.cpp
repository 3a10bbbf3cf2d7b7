#include "core/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// The two tests run one after the other when the binary runs whole: the second one must find nothing of the first,
// as when each runs in a process of its own.
TEST(TestRig, ATestLeavesFilesAndASettingBehind)
{
    ASSERT_TRUE(writeFileAtomically("left.txt", "x"));
    ASSERT_TRUE(writeFileAtomically(QDir::home().filePath("left.txt"), "x"));
    QSettings("Sorvane", "Sorvane").setValue("left", true);
}

TEST(TestRig, TheNextTestStartsInEmptyFolders)
{
    EXPECT_FALSE(QFileInfo::exists("left.txt"));
    EXPECT_FALSE(QFileInfo::exists(QDir::home().filePath("left.txt")));
    EXPECT_FALSE(QSettings("Sorvane", "Sorvane").contains("left"));
}

} // namespace
} // namespace sorvane
