/*
 * Looks values up in parsed JSON and emits them for fields, but only when a value differs from the
 * last one published for that field, so reading unchanged data again emits nothing.
 */
#include "designer/runtime/data/DataSource.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <utility>

namespace sorvane::designer {

QStringList fieldNamesOf(const QList<DataBinding>& bindings)
{
    QStringList names;
    for (const DataBinding& binding : bindings)
        names.append(binding.fieldName);
    return names;
}

QVariant resolveJsonPath(const QJsonDocument& document, const QString& path)
{
    static const QRegularExpression kSeparator(R"(\.|\[|\])");
    QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    for (const QString& part : path.split(kSeparator, Qt::SkipEmptyParts)) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        // "teams[0].name" is split into teams, 0 and name. A number indexes an array but is an
        // ordinary key on an object; an index past the end gives undefined, which ends the walk.
        value = isIndex && value.isArray() ? value.toArray().at(index) : value.toObject().value(part);
        if (value.isUndefined())
            return {};
    }
    return value.toVariant();
}

DataSource::DataSource(QStringList fields, QObject* parent) : QObject(parent), m_fields(std::move(fields)) {}

void DataSource::publish(const DataBinding& binding, const QVariant& value)
{
    if (!value.isValid() || m_lastValues.value(binding.fieldName) == value)
        return;
    m_lastValues.insert(binding.fieldName, value);
    emit fieldUpdated(binding.fieldName, value);
}

} // namespace sorvane::designer
