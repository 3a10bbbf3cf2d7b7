#pragma once

#include "sources/ISource.h"

#include <QObject>

class QWidget;

namespace sorvane {

class Engine;
class OverlayTransformDialog;
class Production;

/// Opens the dialogs that edit one input from its card: its properties, and the placing of the overlay channel
/// that shows it. GUI thread only.
class InputDialogs : public QObject {
    Q_OBJECT

public:
    InputDialogs(Engine& engine, Production& production, QWidget& window);

    /// Modal; the cards then show the mute the dialog left.
    void editProperties(const ISource& source);

    /// Binds the input to the channel that shows it or to the first free one, then opens that channel.
    void positionOverlay(int inputNumber);

    /// @p channel counts from 1, as on the card. A free channel is bound to the input first.
    void positionOverlayChannel(int inputNumber, int channel);

signals:
    void muteChanged(int inputNumber, bool muted);

private:
    OverlayTransformDialog* openOverlay(int channel, const ISource& source);

    Engine& m_engine;
    Production& m_production;
    QWidget& m_window;
};

} // namespace sorvane
