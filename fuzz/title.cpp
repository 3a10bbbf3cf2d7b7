// Title files: read, laid out on a small canvas and drawn, as a title input does when it loads one.

#include "titles/TitleCanvas.h"
#include "titles/TitleFile.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TitleFile> file = TitleFile::parse(bytes);
    if (!file)
        return 0;
    TitleCanvas canvas(64, 36);
    canvas.loadElements(file->elements);
    canvas.renderToImage();
    file->serialize();
    return 0;
}
