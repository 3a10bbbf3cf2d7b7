/*
 * Turns property descriptions into the JSON schema of a source, an object that maps each name to
 * its entry. The name is therefore not repeated inside the entry.
 */
#include "sources/PropertySchema.h"

#include <QJsonArray>

namespace sorvane {

QJsonObject PropertyDescription::toJson() const
{
    QJsonObject entry{{"type", type}};
    const auto add = [&entry](const char* key, const QJsonValue& content) {
        // A field left unset is a null value and is dropped, whereas false and 0 are kept.
        if (!content.isNull())
            entry.insert(key, content);
    };
    add("default", defaultValue);
    add("value", value);
    add("min", min);
    add("max", max);
    if (readOnly)
        add("readOnly", true);
    if (!description.isEmpty())
        add("description", description);
    if (!values.isEmpty())
        add("values", QJsonArray::fromStringList(values));
    return entry;
}

QJsonObject makeSchema(std::initializer_list<PropertyDescription> properties)
{
    QJsonObject schema;
    for (const PropertyDescription& property : properties)
        schema.insert(property.name, property.toJson());
    return schema;
}

} // namespace sorvane
