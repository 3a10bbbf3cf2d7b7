/*
 * Builds set folders below the home folder and checks which roots are searched and which sets are
 * found in them. The custom root travels through QSettings, so it has to be stored before the
 * roots are asked for.
 */
#include "core/Files.h"
#include "virtualsets/VirtualSetFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <gmock/gmock.h>

namespace sorvane {
namespace {

using testing::ElementsAre;

void makeSet(const QString& folder)
{
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFileAtomically(folder + "/config.xml", "<virtualSet/>"));
}

TEST(VirtualSetFolders, FindsEachSetOnceInTheOrderOfItsRoots)
{
    const QString documents = QDir::homePath() + "/Documents/Sorvane/VirtualSets";
    const QString custom = QDir::homePath() + "/Sets";
    makeSet(documents + "/News");
    makeSet(documents + "/Arena");
    makeSet(custom + "/News");
    // Two levels below the root, so the search must not list it: a set lies directly in a root.
    ASSERT_TRUE(QDir().mkpath(documents + "/Empty/Deeper"));
    ASSERT_TRUE(writeFileAtomically(documents + "/Empty/Deeper/config.xml", "<virtualSet/>"));

    // A missing folder spelled like an existing one does not hide it.
    QSettings("Sorvane", "Sorvane").setValue(vset::kCustomRootKey, documents.toUpper());
    EXPECT_THAT(vset::virtualSetRoots(), ElementsAre(documents));

    QSettings("Sorvane", "Sorvane").setValue(vset::kCustomRootKey, custom + "/");
    const QStringList roots = vset::virtualSetRoots();
    ASSERT_THAT(roots, ElementsAre(custom + "/", documents));
    // Roots keep their order and names are sorted within each, so Arena precedes the News made
    // before it. Both News folders stay, being different folders.
    EXPECT_THAT(vset::findVirtualSets(roots), ElementsAre(custom + "/News", documents + "/Arena", documents + "/News"));
    // The same folder reached twice is listed once.
    EXPECT_THAT(vset::findVirtualSets({documents, documents + "/"}),
                ElementsAre(documents + "/Arena", documents + "/News"));
    EXPECT_TRUE(vset::holdsVirtualSet(custom + "/News"));
    EXPECT_FALSE(vset::holdsVirtualSet(documents + "/Empty"));
}

} // namespace
} // namespace sorvane
