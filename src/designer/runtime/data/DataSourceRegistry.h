#pragma once

#include "designer/runtime/data/DataSource.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sorvane::designer {

/// Runs the live data sources of one playing template, and queues their updates until its next frame.
/// Any thread may drain the queue; everything else belongs to the GUI thread.
class DataSourceRegistry : public QObject {
    Q_OBJECT

public:
    using UpdateHandler = std::function<void(const QString& fieldName, const QVariant& value)>;

    explicit DataSourceRegistry(QObject* parent = nullptr) : QObject(parent) {}
    ~DataSourceRegistry() override;

    /// Replaces the sources by one for each distinct kind and reference in @p schema.
    void start(const std::vector<TemplateField>& schema);

    /// Deletes the sources and forgets what they had queued.
    void stopAll();

    /// Hands over the queued updates, oldest first, and returns how many there were.
    int drainPending(const UpdateHandler& handler);

private:
    using Update = std::pair<QString, QVariant>;

    void onFieldUpdated(const QString& name, const QVariant& value);
    std::vector<Update> takePending();

    std::vector<std::unique_ptr<DataSource>> m_sources;
    std::vector<Update> m_pending;
    std::mutex m_pendingMutex;
};

} // namespace sorvane::designer
