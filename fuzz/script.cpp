// Automation scripts with only a sound engine attached, and that one not started: parsing, variables, every
// command's argument checks and the volumes that the sound engine refuses. A script runs as a file does; each of its
// lines then runs alone, as typed at the console of a fresh engine, so that no input can feed its own variables back
// into itself line after line.

#include "audio/AudioEngine.h"
#include "automation/script/ScriptEngine.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AudioEngine* const audio = [] {
        auto* made = new AudioEngine(nullptr);
        made->addSource(1);
        return made;
    }();
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        ScriptEngine engine;
        engine.setEngines(nullptr, nullptr, nullptr, audio, nullptr);
        engine.run(script);
        engine.stop();
    }
    for (const QString& line : script.split('\n')) {
        ScriptEngine engine;
        engine.setEngines(nullptr, nullptr, nullptr, audio, nullptr);
        engine.setVariable("clip", "2");
        engine.setVariable("name", "Ana Lima");
        engine.executeLine(line);
    }
    return 0;
}
