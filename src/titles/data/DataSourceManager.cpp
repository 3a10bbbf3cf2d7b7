/*
 * Keeps data sources by name and passes on the change signal of each together with its name.
 */
#include "titles/data/DataSourceManager.h"

#include "core/Logger.h"

namespace sorvane {

bool DataSourceManager::addSource(const QString& name, const QString& path, DataSourceType type)
{
    auto added = std::make_unique<DataSource>(this);
    // Connected before open(), so that the first load is announced too.
    connect(added.get(), &DataSource::dataChanged, this, [this, name] { emit anyDataChanged(name); });
    if (!added->open(path, type)) {
        Logger::get()->warn("DataSourceManager: failed to open '{}' for name '{}'", path, name);
        return false;
    }
    // Assigning deletes an earlier source of this name, so pointers to it from source() end here.
    m_sources[name] = std::move(added);
    Logger::get()->info("DataSourceManager: added '{}' from '{}'", name, path);
    return true;
}

DataSource* DataSourceManager::source(const QString& name) const
{
    const auto entry = m_sources.find(name);
    return entry == m_sources.end() ? nullptr : entry->second.get();
}

QStringList DataSourceManager::names() const
{
    QStringList result;
    for (const auto& [name, source] : m_sources)
        result << name;
    return result;
}

} // namespace sorvane
