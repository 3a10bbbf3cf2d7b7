#pragma once

#include "sources/ISource.h"

class QWidget;

/// Making and remaking designer inputs in the graphics designer window. GUI thread only.
namespace sorvane {

class Production;

/// Opens the designer on a new template and adds what the operator accepts as a new input.
void addDesignerInput(Production& production, QWidget* parent);

/// Opens the designer on a copy of the input's template and hands the accepted copy back to it.
/// Nothing happens for an id that names no designer input.
void editDesignerInput(Production& production, SourceId id, QWidget* parent);

} // namespace sorvane
