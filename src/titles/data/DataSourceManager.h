#pragma once

#include "titles/data/DataSource.h"

#include <QObject>

#include <map>
#include <memory>

namespace sorvane {

/// The data sources of this run, by name. GUI thread only.
class DataSourceManager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Replaces a source of the same name, unless the file cannot be read.
    bool addSource(const QString& name, const QString& path, DataSourceType type);
    void removeSource(const QString& name) { m_sources.erase(name); }

    /// Null when no source has exactly this name.
    DataSource* source(const QString& name) const;
    bool contains(const QString& name) const { return m_sources.contains(name); }
    QStringList names() const;

signals:
    void anyDataChanged(const QString& sourceName);

private:
    std::map<QString, std::unique_ptr<DataSource>> m_sources;
};

} // namespace sorvane
