// Only the tests reach this file: nothing in the program uses it yet.
#include "audio/plugins/VST3Chain.h"

#include "core/Logger.h"

namespace sorvane {

// Returns false for every path, so loadPlugins adds nothing and logs a second warning.
bool VST3Plugin::load(const std::string& path)
{
    Logger::get()->warn("VST3: support not compiled in — '{}' not loaded", path);
    return false;
}

// Also run by the destructor, so it must stay harmless when repeated or when nothing was loaded.
void VST3Plugin::unload()
{
    m_path.clear();
    m_component = 0;
}

void VST3Chain::loadPlugins(const std::string& path)
{
    auto plugin = std::make_unique<VST3Plugin>();
    if (plugin->load(path))
        m_plugins.push_back(std::move(plugin));
    else
        Logger::get()->warn("VST3Chain: skipping '{}' (load failed)", path);
}

// Later plug-ins move down by one index.
void VST3Chain::removePlugin(int index)
{
    if (index >= 0 && index < size())
        m_plugins.erase(m_plugins.begin() + index);
}

// Each plug-in gets the same buffer, in chain order.
void VST3Chain::process(float* samples, int frames)
{
    for (const auto& plugin : m_plugins)
        plugin->process(samples, frames);
}

} // namespace sorvane
