#pragma once

#include "core/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace sorvane {

/// Where an atomic write stopped: the file could not be opened (no folder, no right), or what was written did not
/// reach the disk.
enum class WriteStep { Open, Write };

/// Replaces the file at @p path as a whole or not at all, whatever happens to the disk or the process meanwhile.
/// On failure @p error, when given, receives the system's reason, and @p failedStep the step that failed.
[[nodiscard]] bool writeFileAtomically(const QString& path, const QByteArray& contents, QString* error = nullptr,
                                       WriteStep* failedStep = nullptr);

/// The whole contents of a file or resource; nothing when it cannot be read, with the reason in @p error.
[[nodiscard]] std::optional<QByteArray> readFile(const QString& path, QString* error = nullptr);

/// Renames the file at @p path after the time at which it was last written ("take.mkv" becomes
/// "take-20250314-211500.mkv"), so that a new one can take its place. A link is renamed, not what it points to. Gives
/// the new name; an empty one when there is no file there, or an empty one unless @p evenIfEmpty; nothing when it
/// cannot be moved.
[[nodiscard]] std::optional<QString> setFileAside(const QString& path, bool evenIfEmpty = false);

/// A folder of this process's own (mode 0700) for the names that another user must neither guess nor take, such as
/// FIFOs. Made on first use below the user's runtime folder, or else the temporary one; removed at the process's end
/// once it is empty. Empty when none can be made. Any thread.
std::string privateFolder();

/// @p path opened for reading, its links followed, when what it names is a regular file; none otherwise. It is
/// opened without waiting, since a FIFO or a device would hold the caller for good, and judged as it was opened, so
/// a path given to another file in between is judged by what is read. Any thread.
[[nodiscard]] FileDescriptor openRegularFile(const QString& path);

} // namespace sorvane
