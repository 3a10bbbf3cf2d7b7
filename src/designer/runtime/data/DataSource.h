#pragma once

#include "designer/model/DesignerTemplate.h"

#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace sorvane::designer {

/// One template field, and where its value lies in a source's data.
struct DataBinding {
    QString fieldName;
    QString sourcePath;

    /// A field without a path is looked up by its name.
    const QString& path() const { return sourcePath.isEmpty() ? fieldName : sourcePath; }
};

QStringList fieldNamesOf(const QList<DataBinding>& bindings);

/// The value at a path such as "teams[0].name"; invalid when there is none.
QVariant resolveJsonPath(const QJsonDocument& document, const QString& path);

/// Feeds live values to some fields of a playing template. Lives on the GUI thread.
class DataSource : public QObject {
    Q_OBJECT

public:
    virtual DataSourceKind kind() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

    const QStringList& fields() const { return m_fields; }

signals:
    void fieldUpdated(const QString& fieldName, const QVariant& value);

protected:
    DataSource(QStringList fields, QObject* parent);

    /// Reports @p value, unless it is invalid or the one last published for that field.
    void publish(const DataBinding& binding, const QVariant& value);

private:
    QStringList m_fields;
    QHash<QString, QVariant> m_lastValues;
};

} // namespace sorvane::designer
