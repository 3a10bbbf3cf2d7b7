#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace sorvane {

/// One entry of ISource::propertySchema(). What is left out does not appear in the schema.
struct PropertyDescription {
    QString name;
    QString type; ///< "color", "int", "double", "float", "bool", "string", "enum", "action" or "stringArray".
    QJsonValue defaultValue;
    QJsonValue value;
    QJsonValue min;
    QJsonValue max;
    bool readOnly = false;
    QString description;
    QStringList values;

    QJsonObject toJson() const;
};

QJsonObject makeSchema(std::initializer_list<PropertyDescription> properties);

} // namespace sorvane
