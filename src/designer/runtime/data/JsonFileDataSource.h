#pragma once

#include "designer/runtime/data/DataSource.h"

#include <QFileSystemWatcher>

#include <memory>

namespace sorvane::designer {

/// Watches a local JSON file and reports the values that changed in it. Lives on the GUI thread.
class JsonFileDataSource : public DataSource {
    Q_OBJECT

public:
    JsonFileDataSource(QString path, QList<DataBinding> bindings, QObject* parent = nullptr);

    DataSourceKind kind() const override { return DataSourceKind::JsonFile; }
    void start() override;
    void stop() override;

    void reload();

private:
    void onFileChanged();
    void watch();

    QString m_path;
    QList<DataBinding> m_bindings;
    std::unique_ptr<QFileSystemWatcher> m_watcher; ///< Exists while the source runs.
};

} // namespace sorvane::designer
