#pragma once

#include "ui/properties/InputContext.h"

#include <QJsonObject>
#include <QWidget>

namespace sorvane {

/// An editor made from the property schema that the input publishes; each edit goes to the input at once.
/// GUI thread only.
class SourcePropertiesPage : public QWidget {
public:
    explicit SourcePropertiesPage(const InputContext& context);

private:
    QWidget* editorFor(const QString& key, const QJsonValue& entry);
    void send(const QString& key, const QJsonValue& value) const;

    const InputContext& m_context;
};

} // namespace sorvane
