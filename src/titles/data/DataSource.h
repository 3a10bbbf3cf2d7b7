#pragma once

#include "titles/data/DataTable.h"

#include <QObject>
#include <QTimer>

namespace sorvane {

enum class DataSourceType { Csv = 0, Json = 1, Xml = 2, Rss = 3, GoogleSheets = 4 };

/// A local file as a table of texts, reloaded on demand or by a timer. GUI thread only.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);

    /// True when the file gave at least a column or a row.
    bool open(const QString& path, DataSourceType type);

    /// A failed reload does not bring the previous table back.
    void load();

    /// 0 stops the reloads.
    void setRefreshInterval(int seconds);

    int rowCount() const { return int(m_table.rows.size()); }
    int columnCount() const { return int(m_table.columns.size()); }
    QStringList headers() const { return m_table.columns; }

    /// Empty for a cell that does not exist.
    QString cell(int row, int column) const;
    QString cell(int row, const QString& columnName) const;

signals:
    /// After every successful load.
    void dataChanged();

private slots:
    void onRefreshTimer() { load(); }

private:
    QString m_path;
    DataSourceType m_type = DataSourceType::Csv;
    DataTable m_table;
    QTimer m_refreshTimer;
};

} // namespace sorvane
