/*
 * Groups a template's fields by where their data comes from, runs one source for each group and
 * queues what the sources emit. start() clears the previous run through stopAll(), then creates,
 * connects and starts the new sources. Their signals append to a list under a mutex, and
 * drainPending() takes that list whole and passes its entries to the handler.
 */
#include "designer/runtime/data/DataSourceRegistry.h"

#include "core/Logger.h"
#include "core/Secrets.h"
#include "designer/runtime/data/HttpFeedDataSource.h"
#include "designer/runtime/data/JsonFileDataSource.h"
#include "designer/runtime/data/WebSocketDataSource.h"

#include <algorithm>

namespace sorvane::designer {
namespace {

/// The fields that one source feeds.
struct SourceGroup {
    DataSourceKind kind;
    QString ref;
    QList<DataBinding> bindings;
};

std::vector<SourceGroup> groupBySource(const std::vector<TemplateField>& schema)
{
    std::vector<SourceGroup> groups;
    for (const TemplateField& field : schema) {
        if (field.sourceKind == DataSourceKind::None || field.sourceRef.isEmpty())
            continue;
        auto group = std::ranges::find_if(groups, [&field](const SourceGroup& candidate) {
            return candidate.kind == field.sourceKind && candidate.ref == field.sourceRef;
        });
        // insert() may reallocate the vector, so the iterator is replaced by the one it returns,
        // which points at the new group.
        if (group == groups.end())
            group = groups.insert(group, {.kind = field.sourceKind, .ref = field.sourceRef});
        group->bindings.append({.fieldName = field.name, .sourcePath = field.sourcePath});
    }
    return groups;
}

std::unique_ptr<DataSource> createSource(const SourceGroup& group)
{
    switch (group.kind) {
    case DataSourceKind::JsonFile:
        return std::make_unique<JsonFileDataSource>(group.ref, group.bindings);
    case DataSourceKind::HttpFeed:
        return std::make_unique<HttpFeedDataSource>(group.ref, group.bindings);
    case DataSourceKind::WebSocket:
        return std::make_unique<WebSocketDataSource>(QUrl(group.ref), fieldNamesOf(group.bindings));
    default:
        for (const DataBinding& binding : group.bindings) {
            Logger::get()->warn("DataSourceRegistry: source kind {} for field '{}' not yet implemented",
                                int(group.kind), binding.fieldName);
        }
        // start() skips a group that has no source, so its fields simply get no live values.
        return nullptr;
    }
}

} // namespace

DataSourceRegistry::~DataSourceRegistry()
{
    stopAll();
}

void DataSourceRegistry::start(const std::vector<TemplateField>& schema)
{
    stopAll();
    for (const SourceGroup& group : groupBySource(schema)) {
        std::unique_ptr<DataSource> source = createSource(group);
        if (!source)
            continue;
        // Connected before start(), because a source may publish while it starts, as the JSON file
        // source does.
        connect(source.get(), &DataSource::fieldUpdated, this, &DataSourceRegistry::onFieldUpdated,
                Qt::DirectConnection);
        Logger::get()->info("DataSourceRegistry: starting kind={} ref='{}' ({} fields)", int(source->kind()),
                            maskSecrets(group.ref), source->fields().size());
        source->start();
        m_sources.push_back(std::move(source));
    }
}

void DataSourceRegistry::stopAll()
{
    for (const auto& source : m_sources) {
        // Disconnected before stop(), so that nothing a source emits while stopping reaches the
        // queue.
        source->disconnect(this);
        source->stop();
    }
    m_sources.clear();
    // The result is dropped on purpose: updates from the old sources must not show up after a
    // restart.
    takePending();
}

int DataSourceRegistry::drainPending(const UpdateHandler& handler)
{
    // The lock is released before the handler runs, so a slow handler does not hold up
    // onFieldUpdated(), and one that causes new updates does not deadlock. Those wait for the next
    // drain.
    const std::vector<Update> updates = takePending();
    for (const auto& [name, value] : updates)
        handler(name, value);
    return int(updates.size());
}

void DataSourceRegistry::onFieldUpdated(const QString& name, const QVariant& value)
{
    const std::scoped_lock lock(m_pendingMutex);
    m_pending.emplace_back(name, value);
}

std::vector<DataSourceRegistry::Update> DataSourceRegistry::takePending()
{
    const std::scoped_lock lock(m_pendingMutex);
    return std::exchange(m_pending, {});
}

} // namespace sorvane::designer
