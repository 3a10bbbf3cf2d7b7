#pragma once

#include "remote/HttpMessage.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace sorvane {

/// A value of the wrong type or out of range: the client's mistake. The server answers it with 400 and its text,
/// before the route has changed anything.
class BodyValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A JSON number as a float; one beyond the float's range becomes an infinity. Throws for another type.
float jsonToFloat(const Json& value);

/// A request body as every route reads it, on any thread. An empty body (or one of spaces) is null, and null is no body
/// at all: every key takes its default and every required key is missing. A body that is not JSON throws.
///
/// Defaults: an absent key gives the default; a present one must have the default's type (any whole number for an
/// integer, 2.0 too, but not a boolean). A wrong type, a fraction where a whole number belongs, or a body that is JSON
/// but not an object, throws.
/// Required keys: an absent key or a body that is not an object gives no value; a present one converts as above.
class JsonBody {
public:
    explicit JsonBody(Json value = nullptr) : m_value(std::move(value)) {}

    /// Strict: one JSON value and nothing but space after it. Anything else throws BodyValueError.
    static JsonBody parse(const QByteArray& body);

    const Json& value() const { return m_value; }
    bool isNull() const { return m_value.is_null(); }

    /// The key's value when the body is an object that has it.
    const Json* find(const char* key) const;

    std::string text(const char* key, const std::string& fallback) const;
    /// text() of a path, an address or a name that the program will open or look up: one that holds a control
    /// character throws, since it would be read differently from how it was judged.
    std::string target(const char* key, const std::string& fallback) const;
    bool flag(const char* key, bool fallback) const;
    int integer(const char* key, int fallback) const;

    std::optional<int32_t> requiredInt(const char* key) const;
    /// A negative number is out of range.
    std::optional<uint32_t> requiredUnsigned(const char* key) const;
    /// A number beyond the range of float becomes an infinity, which the caller judges.
    std::optional<float> requiredFloat(const char* key) const;

private:
    /// Null when the key is absent; throws when the body cannot have keys.
    const Json* keyWithDefault(const char* key) const;

    Json m_value;
};

} // namespace sorvane
