#pragma once

#include <QString>
#include <QStringList>

/// Where virtual sets are looked for on disk. Both the input dialog's list and the main window's browser use these,
/// so they always offer the same sets. GUI thread.
namespace sorvane::vset {

/// The settings key of the extra folder that the operator browsed to last.
inline constexpr const char* kCustomRootKey = "VirtualSets/customRoot";

/// The folders that may hold sets and exist, in search order, with native separators. Two spellings of one folder
/// that differ in letter case or separators count once, at the first place that exists.
QStringList virtualSetRoots();

/// The direct subfolders of @p roots that hold a "config.xml", by name within each root, with native separators.
/// A set reached through two roots is listed once.
QStringList findVirtualSets(const QStringList& roots);

/// Whether @p folder holds the description of a set.
bool holdsVirtualSet(const QString& folder);

} // namespace sorvane::vset
