// A virtual set's config.xml, read from a folder of its own as opening a set does.

#include "virtualsets/VirtualSetConfig.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir folder;
    QFile file(folder.filePath("config.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    VirtualSetConfig config;
    config.load(folder.path());
    return 0;
}
