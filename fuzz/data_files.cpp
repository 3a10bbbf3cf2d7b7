// The same bytes through each reader of the tables that feed titles: CSV, JSON, XML and RSS.

#include "titles/data/DataTable.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    loadCsv(bytes);
    loadJson(bytes, "fuzz.json");
    loadXml(bytes);
    loadRss(bytes);
    return 0;
}
