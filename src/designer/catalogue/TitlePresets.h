#pragma once

#include "designer/model/DesignerTemplate.h"

#include <QString>

#include <memory>
#include <vector>

/// The simple titles offered when an input is added, each built from one line that the operator types.
/// An unknown id has the name and category of the first preset, no other texts, and builds the blank template.
namespace sorvane::TitlePresets {

/// Stands for opening the designer in place of building a preset.
inline constexpr int kFullDesignerId = 99;

/// Every id in the order in which it is offered. Those of one category follow one another.
std::vector<int> ids();

QString displayName(int id);
QString categoryName(int id);
QString description(int id);

/// The example shown in the empty text field.
QString placeholder(int id);

/// How the typed text is read.
QString hint(int id);

/// Never empty. An empty @p text gives the preset's sample texts.
std::unique_ptr<designer::DesignerTemplate> build(int id, const QString& text);

std::unique_ptr<designer::DesignerTemplate> buildBlank();

} // namespace sorvane::TitlePresets
