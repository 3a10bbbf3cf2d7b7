#pragma once

#include "designer/model/DesignerTemplate.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

/// The ready-made graphics of the template gallery. Any thread may read the catalogue and call a builder.
namespace sorvane::designer {

struct PremiumTemplateEntry {
    QString id; ///< Unique; lower-case words joined by hyphens.
    QString name;
    QString category;
    QString description; ///< One line for the gallery card; the template carries another.
    QColor accentColor;  ///< This colour and the next two are the gallery card's.
    QColor gradientStart;
    QColor gradientEnd;
    std::function<std::unique_ptr<DesignerTemplate>()> build; ///< Gives a new template at every call.
};

/// In the gallery's order. The entries last as long as the program.
const std::vector<PremiumTemplateEntry>& premiumTemplateCatalogue();

/// Null unless @p id matches exactly.
const PremiumTemplateEntry* findPremiumTemplate(const QString& id);

std::vector<QString> premiumTemplateCategories();

} // namespace sorvane::designer
