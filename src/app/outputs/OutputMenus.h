#pragma once

#include "app/Menus.h"

class QWidget;

/// The two pop-up menus of the output bar, as they are at this moment. GUI thread only.
namespace sorvane {

class ExternalOutput;
class StreamingController;

MenuEntries streamChannelMenu(StreamingController& streaming);
MenuEntries externalOutputMenu(ExternalOutput& output, StreamingController& streaming);

/// Shows @p entries at the mouse pointer, until the operator has chosen or left.
void runOutputMenu(const MenuEntries& entries, QWidget& window);

} // namespace sorvane
