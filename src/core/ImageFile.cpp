#include "core/ImageFile.h"

#include "core/Files.h"
#include "core/LogOnce.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace sorvane {
namespace {

QImage refuse(const QString& path)
{
    warnOnce("Image '{}' is not a regular file, so it is not opened", path);
    return {};
}

QImage decode(QFile& file, const QFileInfo& info)
{
    // The suffix is only a hint: the reader still looks at the contents when it is wrong.
    QImageReader reader(&file, info.suffix().toLatin1());
    return reader.read();
}

} // namespace

QImage readImageFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path); // follows links
    if (!info.exists())
        return {};
    if (!info.isFile())
        return refuse(path);

    if (path.startsWith(u':')) {
        QFile resource(path);
        return resource.open(QIODevice::ReadOnly) ? decode(resource, info) : QImage();
    }

    // Looked at again as it is opened, in case the path was given to something else in between.
    const FileDescriptor descriptor = openRegularFile(path);
    if (!descriptor)
        return {};
    QFile file;
    if (!file.open(descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    return decode(file, info);
}

} // namespace sorvane
