/*
 * Publishes fields from a JSON file when started and again shortly after the file changes.
 * reload() does the work: it makes sure the file is watched, then reads, parses and publishes. A
 * change notice leads back to it through a short delay. The watcher's existence is the running
 * state, so a delayed reload that fires after stop() does nothing.
 */
#include "designer/runtime/data/JsonFileDataSource.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <utility>

namespace sorvane::designer {
namespace {

/// Time for the writer to finish.
constexpr std::chrono::milliseconds kReloadDelay(25);

} // namespace

// The base class is initialised before the members, so the names are read before the bindings are
// moved away.
JsonFileDataSource::JsonFileDataSource(QString path, QList<DataBinding> bindings, QObject* parent)
    : DataSource(fieldNamesOf(bindings), parent), m_path(std::move(path)), m_bindings(std::move(bindings))
{
}

void JsonFileDataSource::start()
{
    if (m_watcher)
        return;
    m_watcher = std::make_unique<QFileSystemWatcher>();
    connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &JsonFileDataSource::onFileChanged);
    reload();
}

void JsonFileDataSource::stop()
{
    m_watcher.reset();
}

void JsonFileDataSource::reload()
{
    if (!m_watcher)
        return;
    // Watching comes before reading, so a write during the read still brings a notice.
    watch();

    const std::optional<QByteArray> contents = readFile(m_path);
    if (!contents) {
        Logger::get()->warn("JsonFileDataSource: cannot open {}", m_path);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*contents, &error);
    if (error.error != QJsonParseError::NoError) {
        Logger::get()->warn("JsonFileDataSource: parse error in {} at offset {}: {}", m_path, error.offset,
                            error.errorString());
        // A file caught half-written ends here, and the fields keep their values.
        return;
    }
    for (const DataBinding& binding : std::as_const(m_bindings))
        publish(binding, resolveJsonPath(document, binding.path()));
}

void JsonFileDataSource::onFileChanged()
{
    QTimer::singleShot(kReloadDelay, this, &JsonFileDataSource::reload);
}

void JsonFileDataSource::watch()
{
    // The watcher forgets a file that is replaced, which is how most programs save.
    if (!m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
}

} // namespace sorvane::designer
