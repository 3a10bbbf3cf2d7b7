#pragma once

#include <QImage>
#include <QString>

namespace sorvane {

/// The picture in the file (or resource) at @p path; null when there is none or it cannot be decoded. A template or
/// a feed may name any path, and opening a FIFO or a device could block the caller for good, so only a regular file
/// is opened; any other kind of path is logged once and reads as missing. Any thread.
[[nodiscard]] QImage readImageFile(const QString& path);

} // namespace sorvane
