#pragma once

#include "sources/ISource.h"

#include <QObject>

#include <memory>

class QWidget;

namespace sorvane {

class AudioEngine;
class MediaFileSource;
class Production;

/// What the buttons and the menu of an input's card do, other than switching. An input number that no input has does
/// nothing. GUI thread only.
class InputActions : public QObject {
    Q_OBJECT

public:
    InputActions(Production& production, AudioEngine& audio, QWidget& window);

    /// Asks first, and refuses a locked input.
    void removeInput(int inputNumber);

    /// @p channel counts from 1, as on the card.
    void onInputOverlayClicked(int inputNumber, int channel);
    void onInputPlayClicked(int inputNumber);
    void onInputLoopToggled(int inputNumber, bool looping);
    void onInputAudioClicked(int inputNumber);   ///< Flips the mute.
    void onInputMonitorClicked(int inputNumber); ///< Flips the solo.
    void onInputLockToggled(int inputNumber, bool locked);

    /// @p action is one of the words of the card's menu.
    void onInputContextAction(int inputNumber, const QString& action);

signals:
    void muteChanged(int inputNumber, bool muted);
    void propertiesRequested(int inputNumber);
    void overlayPositionRequested(int inputNumber);

private:
    std::shared_ptr<MediaFileSource> mediaInput(int inputNumber) const;
    void confirmAndRemove(const ISource& source);
    void rename(ISource& source);

    Production& m_production;
    AudioEngine& m_audio;
    QWidget& m_window;
};

} // namespace sorvane
