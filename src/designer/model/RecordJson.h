#pragma once

#include "core/Json.h"

#include <QDateTime>
#include <QHash>

#include <concepts>

/// What lets the designer's records appear in one another's lists of fields.
namespace sorvane::designer {

template <typename T>
concept JsonRecord = requires(const T& record, const QJsonObject& object)
{
    {
        record.toJson()
        } -> std::same_as<QJsonObject>;
    {
        T::fromJson(object)
        } -> std::same_as<T>;
};

/// A record with its defaults, overwritten by whichever of @p fields @p object holds.
template <typename Record, typename Fields>
Record readRecord(const QJsonObject& object, const Fields& fields)
{
    Record record;
    json::readFields(object, record, fields);
    return record;
}

} // namespace sorvane::designer

namespace sorvane::json {

/// Always rebuilt from the record's defaults, also when the key is missing.
template <designer::JsonRecord Record>
struct Codec<Record> {
    static QJsonValue write(const Record& record) { return record.toJson(); }
    static void read(const QJsonValue& json, Record& record) { record = Record::fromJson(json.toObject()); }
};

/// A missing key reads as the undefined value, which in turn writes no key.
template <>
struct Codec<QJsonValue> {
    static QJsonValue write(const QJsonValue& value) { return value; }
    static void read(const QJsonValue& json, QJsonValue& value) { value = json; }
};

template <>
struct Codec<QDateTime> {
    static QJsonValue write(const QDateTime& time) { return time.toString(Qt::ISODate); }
    static void read(const QJsonValue& json, QDateTime& time)
    {
        time = QDateTime::fromString(json.toString(), Qt::ISODate);
    }
};

template <typename T>
struct Codec<QHash<QString, T>> {
    static QJsonValue write(const QHash<QString, T>& values)
    {
        QJsonObject object;
        for (auto entry = values.begin(); entry != values.end(); ++entry)
            object.insert(entry.key(), toValue(entry.value()));
        return object;
    }

    static void read(const QJsonValue& json, QHash<QString, T>& values)
    {
        values.clear();
        const QJsonObject object = json.toObject();
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            values.insert(entry.key(), valueOr<T>(entry.value()));
    }
};

} // namespace sorvane::json
