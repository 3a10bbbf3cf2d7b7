/*
 * Opens the two kinds of dialog for an input and keeps the cards in step with them. The properties
 * dialog blocks, after which the input's mute is read back and sent on as a signal. The overlay
 * dialog does not block: a channel is chosen and, if free, bound to the input, then openOverlay
 * shows the dialog and announces the change through the production. Channels count from 0 inside
 * and from 1 for the operator.
 */
#include "app/inputs/InputDialogs.h"

#include "core/Logger.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "studio/Engine.h"
#include "studio/Production.h"
#include "ui/properties/InputPropertiesDialog.h"
#include "ui/properties/OverlayTransformDialog.h"
#include "widgets/Prompts.h"

namespace sorvane {

InputDialogs::InputDialogs(Engine& engine, Production& production, QWidget& window)
    : m_engine(engine), m_production(production), m_window(window)
{
}

void InputDialogs::editProperties(const ISource& source)
{
    // The id is taken first, because the input may be removed while the dialog runs; source is not
    // touched after that.
    const SourceId id = source.id();
    {
        // The inner block destroys the dialog before the mute is read. The scenes come through a
        // function, so the dialog can ask for the current list instead of keeping one from when it
        // opened.
        InputPropertiesDialog dialog(
            id, &m_engine.registry(), &m_engine.audio(), m_engine.chromaKeys(),
            [this] { return m_production.scenes(); }, &m_window);
        dialog.exec();
    }
    // Channel and number are looked up after the dialog, since either may have changed or gone. No
    // signal is sent without a channel or with a number below 1.
    const auto* channel = m_engine.audio().preMixer().findChannel(id);
    const int inputNumber = m_engine.registry().inputNumber(id);
    if (channel && inputNumber > 0)
        emit muteChanged(inputNumber, channel->mute);
}

void InputDialogs::positionOverlay(int inputNumber)
{
    const auto source = m_production.input(inputNumber);
    SceneCompositor* compositor = m_engine.compositor();
    if (!source || !compositor)
        return;
    // -1 stands for no channel yet, and both loops stop as soon as it is replaced.
    int channel = -1;
    // A channel that already shows the input comes before a free one. If channel 0 is free and
    // channel 2 shows the input, 2 is chosen and the input is not bound twice.
    for (int each = 0; each < SceneCompositor::kOverlayChannelCount && channel < 0; ++each) {
        if (compositor->overlayChannelSource(each) == source->id())
            channel = each;
    }
    for (int each = 0; each < SceneCompositor::kOverlayChannelCount && channel < 0; ++each) {
        if (compositor->overlayChannelSource(each) == kNoSource) {
            channel = each;
            compositor->setOverlayChannelSource(channel, source->id());
        }
    }
    if (channel < 0)
        return prompt::information(&m_window, "Position",
                                   "Tous les 8 canaux overlay sont occupés. Libère-en un avant de positionner "
                                   "cette entrée.");
    openOverlay(channel, *source);
}

void InputDialogs::positionOverlayChannel(int inputNumber, int channel)
{
    const auto source = m_production.input(inputNumber);
    SceneCompositor* compositor = m_engine.compositor();
    // The range is checked on the card's count, before channel - 1 is used as an index: 1 becomes
    // 0, and kOverlayChannelCount becomes the last index.
    if (!source || !compositor || channel < 1 || channel > SceneCompositor::kOverlayChannelCount)
        return;
    // Binds just a free channel; one that has a source keeps it.
    if (compositor->overlayChannelSource(channel - 1) == kNoSource) {
        compositor->setOverlayChannelSource(channel - 1, source->id());
        Logger::get()->info("Overlay channel {} auto-bound to input {} for transform dialog", channel, inputNumber);
    }
    openOverlay(channel - 1, *source);
}

OverlayTransformDialog* InputDialogs::openOverlay(int channel, const ISource& source)
{
    // Callers must have checked that there is a compositor. The dialog is on the heap with the
    // window as parent, because show returns at once and the dialog has to outlive this call.
    auto* dialog = new OverlayTransformDialog(m_engine.compositor(), channel, &m_window);
    dialog->setWindowTitle(QString("Overlay %1 — %2").arg(QString::number(channel + 1), source.displayName()));
    // Releasing the channel must not leave its button lit on the card.
    connect(dialog, &QDialog::finished, &m_production, &Production::overlaysChanged);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Sent now as well as on closing, because the caller may just have bound the channel.
    emit m_production.overlaysChanged();
    return dialog;
}

} // namespace sorvane
