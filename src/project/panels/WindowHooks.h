#pragma once

#include "project/Project.h"

class QMainWindow;

namespace sorvane {

/// The project's questions as dialogs over @p window, and the window's dock layout as what it keeps. The window must
/// outlive the project. GUI thread only.
Project::WindowHooks windowHooks(QMainWindow& window);

} // namespace sorvane
