/*
 * Opens an input's properties and overlay position dialogs from the main window and checks what
 * they leave in the compositor, the key manager and the cards. The properties are edited in a
 * callback that runs while the dialog is open, whereas the overlay dialog is looked up among the
 * window's children after a signal has asked for it. Overlay channels count from 0 in the
 * compositor but from 1 in cards, titles and signals, so channel 1 there is Overlay 2 here.
 */
#include "app/WindowFixture.h"

#include "engine/SceneCompositor.h"
#include "engine/effects/ChromaKeyManager.h"
#include "support/SoundCard.h"
#include "ui/properties/InputPropertiesDialog.h"
#include "ui/properties/OverlayTransformDialog.h"
#include "ui/strip/InputStripPanel.h"

#include <QCheckBox>
#include <QListWidget>

namespace sorvane::test {
namespace {

// SoundCard is the first base, so it is set up before WindowFixture and torn down after it.
class InputDialogs : private SoundCard, public WindowFixture {
protected:
    // Looked up afresh on each call; null means that no such dialog is left.
    OverlayTransformDialog* openOverlay() { return window.findChild<OverlayTransformDialog*>(); }

    // Needs an open dialog. It waits until the old one is gone, so that a later openOverlay()
    // cannot find it.
    void closeOverlay()
    {
        openOverlay()->close();
        EXPECT_TRUE(waitFor([&] { return !openOverlay(); }));
    }
};

TEST_F(InputDialogs, TheGearOpensTheLivePropertiesOfAnInput)
{
    const auto input = addColor(Qt::green);
    ASSERT_TRUE(previewShows(Qt::green));
    bool opened = false;
    const auto watch = whenOpened<InputPropertiesDialog>([&](InputPropertiesDialog& dialog) {
        opened = true;
        EXPECT_EQ(dialog.windowTitle(), QString("Input: %1 %2").arg(input->id()).arg(input->displayName()));
        // The program keeps running inside the dialog, and an edit of the key shows at once.
        EXPECT_TRUE(previewShows(Qt::green));
        sliderBeside(dialog, "Chroma Key")->setValue(35);
        EXPECT_TRUE(previewShows(Qt::black));
        dialog.pageList()->setCurrentRow(6);
        findByText<QCheckBox>(dialog, "Mute")->click();
        // The edits took effect as they were made, so rejecting the dialog undoes neither the key
        // nor the mute.
        dialog.reject();
    });
    click(card(1), "⚙");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(window.engine().chromaKeys()->find(input->id()));
    EXPECT_TRUE(card(1).isMuted()) << "the card shows the mute the dialog left";
}

TEST_F(InputDialogs, PositioningAnInputBindsItToAFreeOverlayChannel)
{
    const auto input = addColor(Qt::red);
    const auto other = addColor(Qt::blue);
    // With index 0 taken by blue, the first free channel is index 1.
    compositor().setOverlayChannelSource(0, other->id());
    emit strip().inputContextActionRequested(1, "position");
    ASSERT_TRUE(openOverlay());
    EXPECT_EQ(compositor().overlayChannelSource(1), input->id());
    EXPECT_EQ(openOverlay()->windowTitle(), QString("Overlay 2 — %1").arg(input->displayName()));
    EXPECT_TRUE(waitFor([&] { return card(1).isOverlayActive(2); }));

    click(*openOverlay(), "Libérer canal");
    EXPECT_EQ(compositor().overlayChannelSource(1), kNoSource);
    EXPECT_TRUE(waitFor([&] { return !card(1).isOverlayActive(2) && !openOverlay(); }));

    // Channel 1 is index 0, which blue holds: the dialog opens on it without binding red.
    emit strip().inputOverlayContextMenuRequested(1, 1);
    EXPECT_EQ(compositor().overlayChannelSource(0), other->id()) << "a taken channel keeps its input";
    closeOverlay();
    emit strip().inputOverlayContextMenuRequested(1, 5);
    EXPECT_EQ(compositor().overlayChannelSource(4), input->id());
    EXPECT_TRUE(logged("Overlay channel 5 auto-bound to input 1 for transform dialog"));
    closeOverlay();

    // With no channel left to bind, the request ends in a message.
    for (int channel = 0; channel < SceneCompositor::kOverlayChannelCount; ++channel)
        compositor().setOverlayChannelSource(channel, other->id());
    emit strip().inputContextActionRequested(1, "position");
    ASSERT_EQ(prompts().messages.size(), 1u);
    EXPECT_EQ(prompts().messages[0].text,
              "Tous les 8 canaux overlay sont occupés. Libère-en un avant de positionner cette entrée.");
}

} // namespace
} // namespace sorvane::test
