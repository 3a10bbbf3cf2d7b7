#pragma once

#include <functional>

class QTabWidget;
class QToolBar;

/// The ribbon and the tool rail of the title designer, which offer the same commands. GUI thread only.
namespace sorvane {

enum class TitleCommand { AddText, AddRect, AddEllipse, AddImage, Delete, Save, Load, Preview };

using TitleCommandHandler = std::function<void(TitleCommand)>;

QTabWidget* buildRibbon(const TitleCommandHandler& run);
QToolBar* buildToolRail(const TitleCommandHandler& run);

} // namespace sorvane
