#pragma once

#include <memory>

class QMenu;
class QWidget;

namespace sorvane {

class BrowserSource;

/// The entries that a web-page input's card menu begins with: input forwarding, navigation and its settings.
/// GUI thread only.
void addBrowserEntries(QMenu& menu, const std::shared_ptr<BrowserSource>& source, QWidget* dialogParent);

} // namespace sorvane
