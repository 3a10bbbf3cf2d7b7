/*
 * Checks that the overlay dialog edits a compositor channel while it is open and frees the channel
 * on request. The fixture binds a fake input to the channel and sets a known opacity and rotation
 * before building the dialog, so the values shown at first must come from the compositor. The
 * tests then move sliders or click buttons and read the channel back, which shows both what was
 * written and what was left alone.
 */
#include "ui/properties/OverlayTransformDialog.h"
#include "PropertiesFixture.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QPointer>
#include <QSlider>

namespace sorvane::test {
namespace {

using Slider = OverlayTransformDialog::Slider;

struct Overlay : PropertiesFixture {
    static constexpr int kChannel = 2;

    Overlay()
    {
        compositor.setOverlayChannelSource(kChannel, input->id());
        LayerTransform transform = compositor.overlayChannelTransform(kChannel);
        transform.opacity = 0.5f;
        transform.rotation = 15;
        compositor.setOverlayChannelTransform(kChannel, transform);
        dialog = new OverlayTransformDialog(&compositor, kChannel);
    }

    LayerTransform channel() const { return compositor.overlayChannelTransform(kChannel); }

    std::shared_ptr<FakeSource> input = addInput("Logo");
    // Becomes null once the dialog is deleted, which is how the release test sees that it is gone.
    QPointer<OverlayTransformDialog> dialog;
};

TEST_F(Overlay, OpensOnTheChannelAndWritesItLive)
{
    EXPECT_EQ(dialog->windowTitle(), "Overlay channel 3");
    EXPECT_TRUE(findByText<QLabel>(*dialog, QString("Source #%1 liée").arg(input->id())));
    EXPECT_EQ(dialog->slider(Slider::Opacity)->value(), 500);
    EXPECT_TRUE(findByText<QLabel>(*dialog, "50%"));

    // Sliders count in thousandths, so 400 is a scale of 0.4, and the lock, on at first, copies it
    // to the height.
    dialog->slider(Slider::Width)->setValue(400);
    EXPECT_EQ(dialog->slider(Slider::Height)->value(), 400);
    EXPECT_EQ(std::pair(channel().scaleX, channel().scaleY), std::pair(0.4f, 0.4f));
    EXPECT_EQ(channel().rotation, 15) << "the dialog leaves rotation and crops alone";

    click(*dialog, "🔗 Verrouiller W/H");
    dialog->slider(Slider::Width)->setValue(600);
    dialog->slider(Slider::Height)->setValue(300);
    EXPECT_EQ(channel().scaleX, 0.6f);
    // Locking again makes the width follow the height: 0.6 by 0.3 becomes 0.3 by 0.3.
    click(*dialog, "🔗 Verrouiller W/H");
    EXPECT_EQ(std::pair(channel().scaleX, channel().scaleY), std::pair(0.3f, 0.3f));

    click(*dialog, "↘ Bas-D");
    EXPECT_EQ(std::pair(channel().x, channel().y), std::pair(0.78f, -0.78f));
    EXPECT_EQ(channel().scaleX, 0.3f);
    EXPECT_EQ(channel().opacity, 0.5f);
    click(*dialog, "◉ Centre");
    EXPECT_EQ(std::tuple(channel().x, channel().y, channel().scaleX), std::tuple(0.0f, 0.0f, 0.3f));
    // Centring keeps a scale of 0.3 but replaces 0.205 by 0.5.
    dialog->slider(Slider::Width)->setValue(205);
    EXPECT_TRUE(findByText<QLabel>(*dialog, "20%"));
    click(*dialog, "◉ Centre");
    EXPECT_EQ(channel().scaleX, 0.5f);
    click(*dialog, "⛶ Plein écran (logo couvre 100%)");
    EXPECT_EQ(std::pair(channel().scaleX, channel().scaleY), std::pair(1.0f, 1.0f));
}

TEST_F(Overlay, ReleasingClearsTheChannelAndClosesTheDialog)
{
    dialog->show();
    click(*dialog, "Libérer canal");
    EXPECT_EQ(compositor.overlayChannelSource(kChannel), kNoSource);
    // deleteLater() waits for an event loop, and none runs here, so the pending deletion is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "deletes itself when closed";

    OverlayTransformDialog detached(nullptr, 0);
    detached.slider(Slider::PositionX)->setValue(500);
    EXPECT_TRUE(findByText<QLabel>(detached, "0.50"));
}

} // namespace
} // namespace sorvane::test
