#pragma once

class QWidget;

/// Pages laid out for settings that nothing applies yet: their controls change no object and are forgotten when
/// the dialog closes. GUI thread only.
namespace sorvane::unbound {

QWidget* colorPage();
QWidget* effectsPage();
QWidget* triggersPage();
QWidget* tallyPage();
QWidget* advancedPage();

} // namespace sorvane::unbound
