/*
 * Carries out the card's commands, each of which arrives with an input number that is resolved at
 * the time of the click. Commands on the source itself go through Production::input, those for
 * playback through mediaInput, and those for sound through the source id and the pre-mixer's
 * channel. Removing and renaming ask the operator first, in prompts during which the inputs may
 * change. Results that others must show leave as signals, some from this object and some from the
 * production.
 */
#include "app/inputs/InputActions.h"

#include "audio/AudioEngine.h"
#include "core/Logger.h"
#include "engine/SourceRegistry.h"
#include "sources/MediaFileSource.h"
#include "studio/Production.h"
#include "widgets/Prompts.h"

namespace sorvane {
namespace {

/// An entry of the card's menu that only explains itself.
struct Notice {
    // Compared with the action word in onInputContextAction; title and text go to the prompt as
    // they stand.
    const char* action;
    const char* title;
    const char* text;
};

// None of these words has a branch in onInputContextAction, so the notice is the whole response to
// them.
constexpr Notice kNotices[] = {
    {"duplicate", "Dupliquer", "Une entrée ne se duplique pas : ajoute-la une seconde fois."},
    {"category", "Catégorie", "Fais un clic droit sur l'entrée et choisis « Set Category »."},
    {"color", "Couleur de tally", "Les couleurs de tally sont fixes : orange en preview, rouge au programme."},
};

} // namespace

InputActions::InputActions(Production& production, AudioEngine& audio, QWidget& window)
    : m_production(production), m_audio(audio), m_window(window)
{
}

void InputActions::removeInput(int inputNumber)
{
    // Holding the shared pointer here keeps the source valid for confirmAndRemove, which takes a
    // plain reference and waits on a question.
    const std::shared_ptr<ISource> source = m_production.input(inputNumber);
    if (!source)
        return;
    if (source->isLocked())
        Logger::get()->info("Input {} is locked — Close ignored", inputNumber);
    else
        confirmAndRemove(*source);
}

void InputActions::onInputOverlayClicked(int inputNumber, int channel)
{
    // The card counts channels from 1 and the production from 0, so channel 1 becomes 0.
    m_production.toggleOverlay(m_production.registry().idForInput(inputNumber), channel - 1);
}

void InputActions::onInputPlayClicked(int inputNumber)
{
    if (const auto media = mediaInput(inputNumber))
        media->setPaused(!media->isPaused());
}

void InputActions::onInputLoopToggled(int inputNumber, bool looping)
{
    if (const auto media = mediaInput(inputNumber))
        media->setLoop(looping);
}

void InputActions::onInputAudioClicked(int inputNumber)
{
    const SourceId id = m_production.registry().idForInput(inputNumber);
    // An input without a channel in the pre-mixer is left alone, and no signal is sent for it.
    if (const auto* channel = m_audio.preMixer().findChannel(id)) {
        // The new state is worked out once, before setMute can change the channel, and then serves
        // both the engine and the signal. Read again after the call, the flag could already be
        // flipped.
        const bool muted = !channel->mute;
        m_audio.setMute(id, muted);
        emit muteChanged(inputNumber, muted);
    }
}

void InputActions::onInputMonitorClicked(int inputNumber)
{
    const SourceId id = m_production.registry().idForInput(inputNumber);
    if (const auto* channel = m_audio.preMixer().findChannel(id))
        m_audio.setSolo(id, !channel->solo);
}

void InputActions::onInputLockToggled(int inputNumber, bool locked)
{
    if (const auto source = m_production.input(inputNumber))
        source->setLocked(locked);
}

void InputActions::onInputContextAction(int inputNumber, const QString& action)
{
    // Keeps the source alive while a prompt opened below is waiting, even if the input is removed
    // meanwhile.
    const std::shared_ptr<ISource> source = m_production.input(inputNumber);
    if (!source)
        return;

    if (action == "properties") {
        emit propertiesRequested(inputNumber);
    } else if (action == "position") {
        emit overlayPositionRequested(inputNumber);
    } else if (action == "rename") {
        rename(*source);
    } else if (action == "lock" || action == "unlock") {
        // One branch serves both words: "lock" gives true and "unlock" gives false.
        source->setLocked(action == "lock");
        emit m_production.inputsChanged();
    } else if (action == "remove") {
        confirmAndRemove(*source);
    }
    // Runs after the chain above for every action, but matches just the words in kNotices. A word
    // known to neither has no effect.
    for (const Notice& notice : kNotices) {
        if (action == notice.action)
            prompt::information(&m_window, notice.title, notice.text);
    }
}

std::shared_ptr<MediaFileSource> InputActions::mediaInput(int inputNumber) const
{
    // Null when the input is of another kind as well as when there is no input, so callers need a
    // single test.
    return std::dynamic_pointer_cast<MediaFileSource>(m_production.input(inputNumber));
}

// Works by id, because the inputs may be renumbered while the question is open.
void InputActions::confirmAndRemove(const ISource& source)
{
    const QString question = QString("Supprimer l'entrée « %1 » ?").arg(source.displayName());
    // The source is still read after the answer, so the caller must own it for the whole call.
    if (prompt::confirm(&m_window, "Supprimer l'entrée", question))
        m_production.removeSource(source.id());
}

void InputActions::rename(ISource& source)
{
    const std::optional<QString> name = prompt::text(&m_window, "Renommer", "Nouveau nom :", source.displayName());
    // A cancelled prompt and a name made of blanks both keep the old name. Otherwise the trimmed
    // form is stored: "  Cam 1 " becomes "Cam 1".
    if (!name || name->trimmed().isEmpty())
        return;
    source.setProperty("name", name->trimmed());
    emit m_production.inputsChanged();
}

} // namespace sorvane
