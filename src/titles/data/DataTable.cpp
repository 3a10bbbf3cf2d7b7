/*
 * Parses CSV, JSON, XML and RSS into one shape: column names, and rows of texts in column order.
 * JSON and XML take their columns from the records, CSV from its first line that is not blank, and
 * RSS from a fixed list. The helpers that read an XML record or RSS item share their caller's
 * reader and must leave it at the end tag of what they read, as the caller goes on from there.
 * Rows may be shorter than the column list.
 */
#include "titles/data/DataTable.h"

#include "core/Logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace sorvane {
namespace {

QStringList splitCsvLine(const QString& line)
{
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Inside quotes a doubled quote stands for one: the first is added and i skips the second,
        // so "b, ""c""" gives b, "c" as one field.
        if (inQuotes && QStringView(line).sliced(i).startsWith(u"\"\""))
            field += line[i++];
        else if (line[i] == '"')
            inQuotes = !inQuotes;
        else if (line[i] == ',' && !inQuotes)
            fields << std::exchange(field, {}).trimmed();
        else
            field += line[i];
    }
    // No comma closes the last field, so "a," gives two fields, the second empty.
    return fields << field.trimmed();
}

QJsonArray recordsUnderKnownKey(const QJsonObject& object)
{
    // The order decides when several keys hold arrays: "rows" wins over "items".
    for (const char* key : {"data", "rows", "items", "results"}) {
        if (object[key].isArray())
            return object[key].toArray();
    }
    return {};
}

QString cellText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? "true" : "false";
    if (!value.isDouble())
        return value.toString();
    // A double would round the digits of a long identifier.
    if (const qint64 whole = value.toInteger(); double(whole) == value.toDouble())
        return QString::number(whole);
    // toInteger() gives 0 for 2.5, and the mismatch leads here, while 9007199254740993 has already
    // left with all its digits.
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

/// The column's position, after adding it when it is new.
qsizetype columnFor(DataTable& table, const QString& name)
{
    if (!table.columns.contains(name))
        table.columns << name;
    return table.columns.indexOf(name);
}

QString commonestChildOfRoot(const QByteArray& contents)
{
    std::map<QString, int> counts;
    QXmlStreamReader xml(contents);
    xml.readNextStartElement();
    for (; xml.readNextStartElement(); xml.skipCurrentElement())
        ++counts[xml.name().toString()];
    // The map is sorted and max_element() takes the first maximum, so a tie goes to the name that
    // sorts first.
    const auto commonest = std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
    return commonest == counts.end() ? QString() : commonest->first;
}

enum class NestedText { Skip, Include };

/// The text of the element that @p xml has just entered, less what is only white space.
QString readText(QXmlStreamReader& xml, NestedText nested)
{
    QString text;
    // Depth counts the open elements and reaches 0 at the end tag of the entered one. Where an
    // element holds "Ann" and then a nested element with "Lee", Skip gives "Ann" and Include gives
    // "AnnLee".
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        xml.readNext();
        depth += int(xml.isStartElement()) - int(xml.isEndElement());
        if (xml.isCharacters() && !xml.isWhitespace() && (depth == 1 || nested == NestedText::Include))
            text += xml.text();
    }
    return text;
}

QStringList readXmlRecord(QXmlStreamReader& xml, DataTable& table)
{
    QStringList row(table.columns.size());
    while (xml.readNextStartElement()) {
        const qsizetype column = columnFor(table, xml.name().toString());
        // The name may just have added a column. Rows already stored stay shorter, and a repeated
        // child overwrites its cell.
        row.resize(table.columns.size());
        row[column] = readText(xml, NestedText::Skip);
    }
    return row;
}

bool isNamed(const QXmlStreamReader& xml, const QString& name)
{
    return xml.name().compare(name, Qt::CaseInsensitive) == 0;
}

QStringList readRssItem(QXmlStreamReader& xml, const QStringList& columns)
{
    QStringList row(columns.size());
    // Elements that are no column are entered, not skipped, and repeated ones add to the same
    // cell.
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && isNamed(xml, "item"))) {
        for (qsizetype column = 0; column < columns.size(); ++column) {
            if (xml.isStartElement() && isNamed(xml, columns[column]))
                row[column] += readText(xml, NestedText::Include);
        }
    }
    return row;
}

} // namespace

DataTable loadCsv(const QByteArray& contents)
{
    DataTable table;
    QTextStream stream(contents);
    for (QString line; stream.readLineInto(&line);) {
        if (line.trimmed().isEmpty())
            continue;
        if (table.columns.isEmpty())
            table.columns = splitCsvLine(line);
        else
            table.rows << splitCsvLine(line);
    }
    return table;
}

DataTable loadJson(const QByteArray& contents, const QString& path)
{
    QJsonParseError result;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &result);
    if (result.error != QJsonParseError::NoError) {
        Logger::get()->error("DataSource/JSON: parse error in '{}': {}", path, result.errorString());
        return {};
    }
    const QJsonArray records = document.isArray() ? document.array() : recordsUnderKnownKey(document.object());
    if (records.isEmpty() && !document.isArray())
        Logger::get()->warn("DataSource/JSON: no recognisable array in '{}'", path);

    DataTable table;
    // The keys are gathered first, so that each row gets a cell for every column: a record with a
    // and b, then one with c, give columns a, b, c, and the second row starts with two empty
    // texts.
    for (const QJsonValue record : records) {
        for (const QString& key : record.toObject().keys())
            columnFor(table, key);
    }
    for (const QJsonValue record : records) {
        if (!record.isObject())
            continue;
        QStringList& row = table.rows.emplace_back();
        for (const QString& column : std::as_const(table.columns))
            row << cellText(record[column]);
    }
    return table;
}

DataTable loadXml(const QByteArray& contents)
{
    // The contents are read twice, as the record name is known only after counting the root's
    // children.
    const QString recordName = commonestChildOfRoot(contents);
    DataTable table;
    QXmlStreamReader xml(contents);
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
        // A record cut short by an error is dropped, and the rows before it stay.
        if (xml.name() != recordName)
            xml.skipCurrentElement();
        else if (const QStringList row = readXmlRecord(xml, table); !xml.hasError())
            table.rows << row;
    }
    return table;
}

DataTable loadRss(const QByteArray& contents)
{
    DataTable table{.columns = {"title", "link", "description", "pubDate", "author"}};
    QXmlStreamReader xml(contents);
    while (!xml.atEnd()) {
        // Items count at any depth, inside a channel or beside it.
        if (xml.readNext() != QXmlStreamReader::StartElement || !isNamed(xml, "item"))
            continue;
        if (const QStringList row = readRssItem(xml, table.columns); !xml.hasError())
            table.rows << row;
    }
    return table;
}

} // namespace sorvane
