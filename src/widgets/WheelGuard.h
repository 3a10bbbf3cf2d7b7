#pragma once

/// Keeps the mouse wheel from changing a value on air by accident. A slider, spin box or combo box takes the wheel only
/// once it has the focus, clicked or tabbed to; before, the wheel scrolls the page or panel that holds it, as it does
/// over a label. Scroll bars and the program's own wheel gestures, such as the position preview's zoom, keep it.
/// GUI thread only.
namespace sorvane {

/// Installs the guard on the application; once is enough, and more times change nothing.
void guardWheelUntilFocused();

} // namespace sorvane
