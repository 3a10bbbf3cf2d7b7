#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace sorvane {

/// A small table of texts. A row may hold fewer or more cells than there are columns.
struct DataTable {
    QStringList columns;
    QList<QStringList> rows;
};

// Each reader gives whatever it could make of the contents: damage ends the reading, it does not undo it.

/// Comma-separated lines, the first naming the columns. A quoted field ends with its line.
DataTable loadCsv(const QByteArray& contents);

/// An array of objects, at the top or under "data", "rows", "items" or "results". @p path is for the log.
DataTable loadJson(const QByteArray& contents, const QString& path);

/// The most frequent child of the root is the record; its children are the fields.
DataTable loadXml(const QByteArray& contents);

/// The items of a feed, in five fixed columns.
DataTable loadRss(const QByteArray& contents);

} // namespace sorvane
