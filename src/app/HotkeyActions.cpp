/*
 * Carries out a hotkey's action: scene keys set the preview, the mute key flips a channel in the
 * sound engine, and the others run one of the functions handed over at construction.
 */
#include "app/HotkeyActions.h"

#include "audio/AudioEngine.h"
#include "studio/Production.h"

namespace sorvane {

HotkeyActions::HotkeyActions(Production& production, AudioEngine& audio, Commands commands)
    : m_production(production), m_audio(audio), m_commands(std::move(commands))
{
}

void HotkeyActions::run(HotkeyAction action)
{
    if (!m_production.isRunning())
        return;
    // The scene actions form one unbroken range whose enum values are used as preview indices, so
    // renumbering HotkeyAction would change which scene a key selects.
    if (action >= HotkeyAction::FirstScene && action <= HotkeyAction::LastScene) {
        m_production.setPreviewIndex(int(action));
        return;
    }

    const std::function<void()>* command = nullptr;
    switch (action) {
    case HotkeyAction::AutoTransition:
        command = &m_commands.autoTransition;
        break;
    case HotkeyAction::Cut:
        command = &m_commands.cut;
        break;
    case HotkeyAction::ToggleMute:
        toggleProgramMute();
        return;
    case HotkeyAction::StartStream:
        command = &m_commands.startStream;
        break;
    case HotkeyAction::StopStream:
        command = &m_commands.stopStream;
        break;
    case HotkeyAction::StartRecording:
        command = &m_commands.startRecording;
        break;
    case HotkeyAction::StopRecording:
        command = &m_commands.stopRecording;
        break;
    case HotkeyAction::ShowMultiview:
        command = &m_commands.showMultiview;
        break;
    default:
        return;
    }
    // An empty std::function throws when called, so a command that was not supplied is skipped.
    if (*command)
        (*command)();
}

/// Of the input on the program scene's first layer.
void HotkeyActions::toggleProgramMute()
{
    const std::shared_ptr<Scene> scene = m_production.sceneAt(m_production.programIndex());
    const std::shared_ptr<Layer> layer = scene ? scene->layerAt(0) : nullptr;
    if (!layer)
        return;
    // The new state is the opposite of what the mixer holds now, so a mute set elsewhere is undone
    // by the key. A source without a channel is left alone.
    if (const AudioPreMixer::Channel* channel = m_audio.preMixer().findChannel(layer->sourceId))
        m_audio.setMute(layer->sourceId, !channel->mute);
}

} // namespace sorvane
