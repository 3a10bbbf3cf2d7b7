#pragma once

class QWidget;

/// Keeps the mouse wheel from changing a value on air by accident. A slider, spin box, combo box, or a control of the
/// program's own marked with guardWheel(), takes the wheel only once it was clicked or tabbed to; before, the wheel
/// scrolls the page or panel that holds it, as it does over a label. The focus that a window gives its first control
/// when it opens does not count. The click that gives a slider the wheel leaves its value alone. Scroll bars keep the
/// wheel. GUI thread only.
namespace sorvane {

/// Installs the guard on the application; once is enough, and more times change nothing.
void guardWheelUntilFocused();

/// Guards a control of the program's own, which must take the focus on a click.
void guardWheel(QWidget& control);

} // namespace sorvane
