// Title files: read, laid out on a small canvas and drawn, as a title input does when it loads one.

#include "titles/TitleFile.h"
#include "titles/TitleLayout.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TitleFile> file = TitleFile::parse(bytes);
    if (!file)
        return 0;
    TitleLayout layout(64, 36);
    layout.loadElements(file->elements);
    layout.renderToImage();
    file->serialize();
    return 0;
}
