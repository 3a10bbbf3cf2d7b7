/*
 * Answers the property requests that are alike for the sources built on it, and sets their state.
 * A request for "name" is handled here and any other goes on to the kind's applyProperty(); the
 * schema joins the two in the same way.
 */
#include "sources/BasicSource.h"

#include "core/Painting.h"

namespace sorvane {

QJsonObject BasicSource::propertySchema() const
{
    const QString current = QString::fromStdString(name());
    const PropertyDescription property{.name = "name", .type = "string", .defaultValue = current, .value = current};
    QJsonObject schema = ownProperties();
    schema.insert(property.name, property.toJson());
    return schema;
}

// An empty name, or a value that is not a string, leaves the name as it is.
void BasicSource::setProperty(const QString& name, const QJsonValue& value)
{
    if (name != "name")
        applyProperty(name, value);
    else if (!value.toString().isEmpty())
        setName(value.toString().toStdString());
}

void BasicSource::applyProperty(const QString&, const QJsonValue&) {}

bool BasicSource::finishStart(bool succeeded)
{
    setState(succeeded ? SourceState::Active : SourceState::Error);
    return succeeded;
}

SourceInfo BasicSource::makeInfo(QSize size, double fps) const
{
    return {.id = id(), .name = name(), .width = size.width(), .height = size.height(), .fps = fps};
}

// Both sides are replaced together, so the result does not keep the shape of a refused size.
QSize BasicSource::usableSize(int width, int height)
{
    return fitsPixelBudget(width, height) ? QSize(width, height) : QSize(1920, 1080);
}

} // namespace sorvane
