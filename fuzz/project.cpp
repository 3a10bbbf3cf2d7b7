// Project files: read, then written again and read back, as opening and saving do.

#include "project/ProjectData.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ProjectData read;
    if (!readProjectDocument(QJsonDocument::fromJson(bytes), read))
        return 0;
    ProjectData reread;
    (void)readProjectDocument(projectDocument(read), reread);
    return 0;
}
