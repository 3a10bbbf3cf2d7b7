/*
 * Finds virtual sets on disk in two steps: virtualSetRoots narrows a fixed list of places to those
 * that exist, and findVirtualSets lists the set folders directly inside the roots it is given.
 * Both drop duplicates by a normalised key but return the path in its own spelling. The order of
 * the roots decides which spelling of a duplicate survives.
 */
#include "virtualsets/VirtualSetFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace sorvane::vset {
namespace {

// For comparison only; the lowered path is not handed out.
QString keyOf(const QString& path)
{
    return QDir::toNativeSeparators(path).toLower();
}

QStringList candidates()
{
    const QString program = QCoreApplication::applicationDirPath();
    const QString home = QDir::homePath();
    // Order is priority: the operator's own folder comes first, then places around the program,
    // then the home and system folders.
    return {
        QSettings("Sorvane", "Sorvane").value(kCustomRootKey).toString(),
        QDir::cleanPath(program + "/VirtualSets"),
        QDir::cleanPath(program + "/../VirtualSets"),
        QDir::cleanPath(program + "/../../VirtualSets"),
        QDir::cleanPath(program + "/../../../VirtualSets"),
        home + "/Documents/Sorvane/VirtualSets",
        home + "/Documents/PelloraStorage/VirtualSets",
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/VirtualSets",
        "C:/Program Files (x86)/Pellora/VirtualSets",
        "C:/Program Files/Pellora/VirtualSets",
    };
}

} // namespace

QStringList virtualSetRoots()
{
    QStringList roots;
    QSet<QString> seen;
    for (const QString& candidate : candidates()) {
        // The custom root is empty until one has been stored.
        if (candidate.isEmpty() || !QFileInfo::exists(candidate))
            continue;
        if (seen.contains(keyOf(candidate)))
            continue;
        seen.insert(keyOf(candidate));
        roots.append(QDir::toNativeSeparators(candidate));
    }
    return roots;
}

QStringList findVirtualSets(const QStringList& roots)
{
    QStringList sets;
    QSet<QString> seen;
    for (const QString& root : roots) {
        const QFileInfoList folders =
            QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& folder : folders) {
            // Made absolute and cleaned, so that roots written with ".." or a trailing separator
            // still give one key per folder.
            const QString key = keyOf(QDir::cleanPath(folder.absoluteFilePath()));
            if (seen.contains(key) || !holdsVirtualSet(folder.filePath()))
                continue;
            seen.insert(key);
            sets.append(QDir::toNativeSeparators(folder.filePath()));
        }
    }
    return sets;
}

// Tests only that the file exists; whether it can be read shows when it is loaded.
bool holdsVirtualSet(const QString& folder)
{
    return QFileInfo::exists(folder + "/config.xml");
}

} // namespace sorvane::vset
