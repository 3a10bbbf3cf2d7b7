// Automation scripts with no engines attached: parsing, variables and every command's argument checks.

#include "automation/script/ScriptEngine.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ScriptEngine engine;
    engine.run(script);
    engine.stop();
    for (const QString& line : script.split('\n'))
        engine.executeLine(line);
    return 0;
}
