/*
 * Loads a file into a table of texts through the parser for its type, and answers cell lookups
 * from that table. open() stores the path and type, and each load(), by call or by timer, reads
 * that file afresh. The new table replaces the old one whatever it holds, and dataChanged()
 * follows only when it counts as read.
 */
#include "titles/data/DataSource.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <chrono>

namespace sorvane {
namespace {

DataTable readTable(const QString& path, DataSourceType type)
{
    const auto readAs = [&path](const char* format, const auto& parse) {
        const auto contents = readFile(path);
        if (!contents)
            Logger::get()->error("DataSource/{}: cannot open '{}'", format, path);
        return contents ? parse(*contents) : DataTable();
    };
    switch (type) {
    case DataSourceType::Csv:
    case DataSourceType::GoogleSheets:
        return readAs("CSV", loadCsv);
    case DataSourceType::Json:
        return readAs("JSON", [&path](const QByteArray& contents) { return loadJson(contents, path); });
    case DataSourceType::Xml:
        return readAs("XML", loadXml);
    case DataSourceType::Rss:
        return readAs("RSS", loadRss);
    }
    // Only a value outside the enumerators gets here; without a default label, compilers can warn
    // of a type left out.
    return {};
}

} // namespace

DataSource::DataSource(QObject* parent) : QObject(parent)
{
    connect(&m_refreshTimer, &QTimer::timeout, this, &DataSource::onRefreshTimer);
}

bool DataSource::open(const QString& path, DataSourceType type)
{
    m_path = path;
    m_type = type;
    load();
    return columnCount() > 0 || rowCount() > 0;
}

void DataSource::load()
{
    m_table = readTable(m_path, m_type);
    // A feed's columns are fixed, so only its items show that it was read.
    if ((m_type == DataSourceType::Rss ? rowCount() : columnCount()) == 0) {
        Logger::get()->warn("DataSource: failed to load '{}'", m_path);
        return;
    }
    Logger::get()->info("DataSource: loaded {} rows from '{}'", rowCount(), m_path);
    emit dataChanged();
}

void DataSource::setRefreshInterval(int seconds)
{
    m_refreshTimer.stop();
    if (seconds > 0)
        m_refreshTimer.start(std::chrono::seconds(seconds));
}

QString DataSource::cell(int row, int column) const
{
    // Rows may be longer or shorter than the header. This check hides extra cells, and value()
    // gives an empty text for an index out of range, which includes the -1 of an unknown name.
    return column < columnCount() ? m_table.rows.value(row).value(column) : QString();
}

QString DataSource::cell(int row, const QString& columnName) const
{
    return cell(row, int(m_table.columns.indexOf(columnName)));
}

} // namespace sorvane
