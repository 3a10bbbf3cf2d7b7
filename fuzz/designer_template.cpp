// Template files: read, then written again and read back, as opening and saving do.

#include "designer/model/DesignerTemplate.h"
#include "designer/model/TemplateFile.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane::designer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DesignerTemplate document;
    if (!templateFromDocument(bytes, document))
        return 0;
    document.visibleObjects();
    DesignerTemplate reread;
    (void)templateFromDocument(templateToDocument(document), reread);
    return 0;
}
