#pragma once

#include "core/Colors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <concepts>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

/// JSON for plain records, both directions from one list of fields:
///
///     template <>
///     inline constexpr auto json::kFields<Marker> = std::tuple{
///         json::Field{"name", &Marker::name},
///         json::Field{"timeMs", &Marker::timeMs},
///     };
///
/// Reading is lenient: a missing key, or a value of the wrong type or range, leaves the member as it was.
namespace sorvane::json {

template <typename Record, typename Member>
struct Field {
    const char* key;
    Member Record::*member;
};

template <typename Record, typename Member>
Field(const char*, Member Record::*) -> Field<Record, Member>;

/// Specialise with a tuple of Field to make a record readable and writable, also as a member of another.
template <typename Record>
inline constexpr auto kFields = nullptr;

template <typename T>
concept HasFields = !std::is_null_pointer_v<decltype(kFields<T>)>;

/// Specialise with `static QJsonValue write(const T&)` and `static void read(const QJsonValue&, T&)`
/// for a type that is not a plain list of fields.
template <typename T>
struct Codec;

template <typename T>
QJsonValue toValue(const T& value)
{
    return Codec<T>::write(value);
}

template <typename T>
void read(const QJsonValue& json, T& value)
{
    Codec<T>::read(json, value);
}

/// The value held by @p json, or @p fallback when it holds no valid T.
template <typename T>
T valueOr(const QJsonValue& json, T fallback = {})
{
    read(json, fallback);
    return fallback;
}

template <typename Record, typename Fields>
QJsonObject toObject(const Record& record, const Fields& fields)
{
    QJsonObject object;
    std::apply([&](const auto&... field) { (object.insert(field.key, toValue(record.*field.member)), ...); }, fields);
    return object;
}

template <HasFields Record>
QJsonObject toObject(const Record& record)
{
    return toObject(record, kFields<Record>);
}

template <typename Record, typename Fields>
void readFields(const QJsonObject& object, Record& record, const Fields& fields)
{
    std::apply([&](const auto&... field) { (read(object.value(field.key), record.*field.member), ...); }, fields);
}

template <HasFields Record>
struct Codec<Record> {
    static QJsonValue write(const Record& record) { return toObject(record); }
    static void read(const QJsonValue& json, Record& record) { readFields(json.toObject(), record, kFields<Record>); }
};

template <>
struct Codec<bool> {
    static QJsonValue write(bool value) { return value; }
    static void read(const QJsonValue& json, bool& value) { value = json.toBool(value); }
};

template <std::integral T>
struct Codec<T> {
    static QJsonValue write(T value) { return qint64(value); }
    static void read(const QJsonValue& json, T& value)
    {
        const qint64 number = json.toInteger(qint64(value));
        if (std::in_range<T>(number))
            value = T(number);
    }
};

template <std::floating_point T>
struct Codec<T> {
    static QJsonValue write(T value) { return double(value); }
    static void read(const QJsonValue& json, T& value)
    {
        const double number = json.toDouble(value);
        if (std::abs(number) <= std::numeric_limits<T>::max())
            value = T(number);
    }
};

template <typename T>
concept Enumeration = std::is_enum_v<T>;

/// Stored as its number. A number without an enumerator is kept, so that it survives a round trip.
template <Enumeration T>
struct Codec<T> {
    using Number = std::underlying_type_t<T>;
    static QJsonValue write(T value) { return toValue(Number(value)); }
    static void read(const QJsonValue& json, T& value) { value = T(valueOr(json, Number(value))); }
};

template <>
struct Codec<QString> {
    static QJsonValue write(const QString& value) { return value; }
    static void read(const QJsonValue& json, QString& value) { value = json.toString(value); }
};

template <>
struct Codec<std::string> {
    static QJsonValue write(const std::string& value) { return QString::fromStdString(value); }
    static void read(const QJsonValue& json, std::string& value)
    {
        if (json.isString())
            value = json.toString().toStdString();
    }
};

template <>
struct Codec<QColor> {
    static QJsonValue write(const QColor& value) { return colorToText(value); }
    static void read(const QJsonValue& json, QColor& value) { value = colorFromText(json.toString(), value); }
};

template <>
struct Codec<QJsonObject> {
    static QJsonValue write(const QJsonObject& value) { return value; }
    static void read(const QJsonValue& json, QJsonObject& value) { value = json.toObject(value); }
};

template <typename Range>
QJsonArray toArray(const Range& values)
{
    QJsonArray array;
    for (const auto& value : values)
        array.append(toValue(value));
    return array;
}

template <typename T>
struct Codec<std::vector<T>> {
    static QJsonValue write(const std::vector<T>& values) { return toArray(values); }
    static void read(const QJsonValue& json, std::vector<T>& values)
    {
        if (!json.isArray())
            return;
        values.clear();
        for (const QJsonValue element : json.toArray())
            values.push_back(valueOr<T>(element));
    }
};

template <typename T, size_t N>
struct Codec<std::array<T, N>> {
    static QJsonValue write(const std::array<T, N>& values) { return toArray(values); }
    static void read(const QJsonValue& json, std::array<T, N>& values)
    {
        const QJsonArray array = json.toArray();
        for (size_t i = 0; i < std::min(N, size_t(array.size())); ++i)
            Codec<T>::read(array[qsizetype(i)], values[i]);
    }
};

} // namespace sorvane::json
