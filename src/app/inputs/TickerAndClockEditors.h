#pragma once

class QWidget;

/// Two small modal dialogs. OK writes every field into the input at once; Annuler writes none. GUI thread only.
namespace sorvane {

class ClockSource;
class TickerSource;

void showTickerEditor(TickerSource& ticker, QWidget* parent);

/// Always opens with the default settings, whatever the clock shows.
void showClockEditor(ClockSource& clock, QWidget* parent);

} // namespace sorvane
