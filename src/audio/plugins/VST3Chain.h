// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvane {

/// One hosted plug-in. Hosting is not compiled in, so it never loads and leaves the sound as it is.
class VST3Plugin {
public:
    VST3Plugin() = default;
    VST3Plugin(const VST3Plugin&) = delete;
    VST3Plugin& operator=(const VST3Plugin&) = delete;
    ~VST3Plugin() { unload(); }

    bool load(const std::string& path);
    void unload();
    void process(float* /*samples*/, int /*frames*/) {}

private:
    std::string m_path;
    uint64_t m_component = 0;
};

/// Plug-ins in processing order. One thread at a time.
class VST3Chain {
public:
    /// Appends the plug-in at @p path, when it loads.
    void loadPlugins(const std::string& path);

    /// Ignores an index outside the chain.
    void removePlugin(int index);

    void process(float* samples, int frames);
    int size() const { return int(m_plugins.size()); }

private:
    std::vector<std::unique_ptr<VST3Plugin>> m_plugins;
};

} // namespace sorvane
