#pragma once

#include "automation/bindings/HotkeyManager.h"

#include <functional>

namespace sorvane {

class AudioEngine;
class Production;

/// What a hotkey does in the production. Nothing happens while the engine is not running. GUI thread only.
class HotkeyActions {
public:
    /// The window's own commands, which the hotkeys share with its buttons and menus.
    struct Commands {
        std::function<void()> autoTransition;
        std::function<void()> cut;
        std::function<void()> startStream;
        std::function<void()> stopStream;
        std::function<void()> startRecording;
        std::function<void()> stopRecording;
        std::function<void()> showMultiview;
    };

    HotkeyActions(Production& production, AudioEngine& audio, Commands commands);

    /// A number that names no action does nothing.
    void run(HotkeyAction action);

private:
    void toggleProgramMute();

    Production& m_production;
    AudioEngine& m_audio;
    Commands m_commands;
};

} // namespace sorvane
