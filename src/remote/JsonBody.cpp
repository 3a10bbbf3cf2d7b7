/*
 * Reads values out of a JSON request body and turns every mismatch it finds into a BodyValueError.
 * parse() makes the body, and the getters then look keys up in two ways: those with a fallback go
 * through keyWithDefault(), which rejects a body that cannot have keys, while the required ones
 * use find() and report a missing key as no value. Both kinds share the same number conversions,
 * so a number is accepted or refused alike in either.
 */
#include "remote/JsonBody.h"

#include "core/OutputTarget.h"

#include <cmath>
#include <limits>
#include <utility>

namespace sorvane {
namespace {

[[noreturn]] void outOfRange(const Json& value)
{
    throw BodyValueError("number out of range: " + value.dump());
}

// Converts without ever rounding or wrapping. For int32_t, 2.0 gives 2, 3.5 throws, and 3000000000
// is out of range, though it fits uint32_t.
template <typename Integer>
Integer integerFrom(const Json& value)
{
    using Limits = std::numeric_limits<Integer>;
    // Compares in 64 bits before narrowing, so -1 for uint32_t is caught below 0 instead of
    // wrapping to 4294967295. This needs an Integer whose limits fit int64_t.
    const auto fromSigned = [&](int64_t number) {
        if (number < int64_t(Limits::min()) || number > int64_t(Limits::max()))
            outOfRange(value);
        return Integer(number);
    };

    switch (value.type()) {
    case Json::value_t::number_integer:
        return fromSigned(value.get<int64_t>());
    // The parser stores whole numbers without a minus sign as unsigned, so only the upper limit
    // needs a test.
    case Json::value_t::number_unsigned: {
        const uint64_t number = value.get<uint64_t>();
        if (number > uint64_t(Limits::max()))
            outOfRange(value);
        return Integer(number);
    }
    case Json::value_t::number_float: {
        // Cutting 3.5 to 3 would act on what the peer did not name.
        const double number = value.get<double>();
        // The bound lies below the largest int64_t, about 9.2e18, so the cast further down is
        // defined.
        if (!std::isfinite(number) || std::abs(number) > 1e18)
            outOfRange(value);
        if (number != std::trunc(number))
            throw BodyValueError("a whole number is expected, not " + value.dump());
        return fromSigned(int64_t(number));
    }
    default:
        throw BodyValueError(std::string("type must be number, but is ") + value.type_name());
    }
}

} // namespace

float jsonToFloat(const Json& value)
{
    // A value that is not a number goes to integerFrom() only for its exception, so the message
    // matches that of the integer getters.
    if (!value.is_number())
        return float(integerFrom<int32_t>(value));
    const double number = value.get<double>();
    // Tested as a double, since narrowing a value beyond the float range is undefined: 1e39
    // becomes infinity and -1e39 minus infinity.
    if (std::abs(number) > double(std::numeric_limits<float>::max()))
        return number > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(number);
}

JsonBody JsonBody::parse(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return JsonBody();
    try {
        return JsonBody(Json::parse(body.begin(), body.end()));
    } catch (const Json::exception&) {
        // Running with the defaults would do what the peer did not ask for, such as recording to another file.
        throw BodyValueError("The body is not JSON");
    }
}

// A key that holds null counts as present: {"a": null} gives a pointer to that null, so the typed
// getters throw instead of taking the fallback. The pointer is into this body and must not outlive
// it.
const Json* JsonBody::find(const char* key) const
{
    if (!m_value.is_object())
        return nullptr;
    const auto found = m_value.find(key);
    return found == m_value.end() ? nullptr : &*found;
}

const Json* JsonBody::keyWithDefault(const char* key) const
{
    if (isNull())
        return nullptr;
    // An array such as [1] throws here, where find() would merely report the key as missing.
    if (!m_value.is_object())
        throw BodyValueError(std::string("cannot read '") + key + "' from " + m_value.type_name());
    return find(key);
}

std::string JsonBody::text(const char* key, const std::string& fallback) const
{
    const Json* value = keyWithDefault(key);
    if (!value)
        return fallback;
    if (!value->is_string())
        throw BodyValueError(std::string("type must be string, but is ") + value->type_name());
    return value->get<std::string>();
}

std::string JsonBody::target(const char* key, const std::string& fallback) const
{
    std::string value = text(key, fallback);
    // The fallback passes through the same test as a value from the body.
    if (const std::optional<QString> refusal = outputTarget::controlCharacterRefusal(QString::fromStdString(value)))
        throw BodyValueError(std::string("'") + key + "': " + refusal->toStdString());
    return value;
}

bool JsonBody::flag(const char* key, bool fallback) const
{
    const Json* value = keyWithDefault(key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        throw BodyValueError(std::string("type must be boolean, but is ") + value->type_name());
    return value->get<bool>();
}

int JsonBody::integer(const char* key, int fallback) const
{
    const Json* value = keyWithDefault(key);
    return value ? integerFrom<int32_t>(*value) : fallback;
}

// No value means that the key is missing; a key of the wrong type or range still throws, here and
// in the two getters below.
std::optional<int32_t> JsonBody::requiredInt(const char* key) const
{
    const Json* value = find(key);
    return value ? std::optional(integerFrom<int32_t>(*value)) : std::nullopt;
}

std::optional<uint32_t> JsonBody::requiredUnsigned(const char* key) const
{
    const Json* value = find(key);
    return value ? std::optional(integerFrom<uint32_t>(*value)) : std::nullopt;
}

std::optional<float> JsonBody::requiredFloat(const char* key) const
{
    const Json* value = find(key);
    return value ? std::optional(jsonToFloat(*value)) : std::nullopt;
}

} // namespace sorvane
