/*
 * Opens the mixer from the main window and checks it at both ends: the sound that reaches the
 * test's card, and the text and space that the operator sees. Sound and text follow a change with
 * some delay, so they are waited for rather than read once.
 */
#include "app/WindowFixture.h"

#include "audio/mixer/AudioMixerPanel.h"
#include "output/panels/OutputPanel.h"
#include "support/Desktop.h"
#include "support/SoundCard.h"
#include "support/SoundSource.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace sorvane::test {
namespace {

class AudioMixer : public WindowFixture {
protected:
    bool cardPlays(float peak)
    {
        // Each try captures a new block and compares the left channel alone, so the sound has time
        // to settle after a change.
        return waitFor([&] { return std::abs(peakOf(soundCard.capture(4800)).left - peak) < 0.002f; });
    }

    SoundCard soundCard;
};

TEST_F(AudioMixer, OpensFromTheInputStripAndItsControlsReachTheSoundCard)
{
    EXPECT_FALSE(mixer().isVisible());
    click(window, "Mixer audio");
    EXPECT_TRUE(mixer().isVisible());

    const SourceId id = window.engine().registry().nextId();
    production().addSourceAsScene(std::make_shared<SoundSource>(id, stereoTone(1000, 0.5f), "Tone"));
    const QWidget& strip = *findByText<QLabel>(mixer(), "Tone")->parentWidget();
    strip.findChild<QSlider*>("fader")->setValue(50);
    // The tone's 0.5 comes out as 0.25 with the fader at 50, and 20·log10(0.25) is about -12.04,
    // which agrees with the -12.0 dB awaited below.
    EXPECT_TRUE(cardPlays(0.25f));
    EXPECT_TRUE(waitFor([&] { return findByText<QLabel>(strip, "-12.0 dB") != nullptr; }));

    click(strip, "M");
    EXPECT_TRUE(waitFor([&] { return findByText<QLabel>(strip, "∞ dB") != nullptr; }));
    EXPECT_TRUE(cardPlays(0.0f));

    click(window, "Mixer audio");
    EXPECT_FALSE(mixer().isVisible());
}

/// Whether all of @p widget is on the screen, not covered by its parents' edges.
bool wholeOnScreen(const QWidget& widget)
{
    return widget.isVisible() && widget.visibleRegion().boundingRect() == widget.rect();
}

TEST_F(AudioMixer, TheInputCardsKeepTheirWholeHeightAndTheMixerTakesWhatIsLeft)
{
    for (int count = 0; count < 3; ++count)
        addColor(Qt::red);
    const QWidget& mixer = window.view().audioMixer();
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        const SmallScreen room(screen);
        window.setGeometry(QRect(QPoint(), screen - QSize(0, 30))); // Less a title bar.
        ASSERT_TRUE(waitFor([&] { return window.size() == screen - QSize(0, 30); }));
        click(window, "Mixer audio");
        ASSERT_TRUE(waitFor([&] { return mixer.isVisible(); }));
        runTicks();

        for (int number = 1; number <= 3; ++number) {
            EXPECT_GE(card(number).height(), InputThumbnailWidget::kMinimumHeight) << screen.height();
            EXPECT_TRUE(wholeOnScreen(*findByText<QPushButton>(card(number), "GO"))) << screen.height();
        }
        EXPECT_LE(window.minimumSizeHint().height(), screen.height() - 30);
        // The visible region is clipped by the parents, so it tells how much of the mixer is
        // really seen. On the screen 768 high, 56 pixels are enough; at 1080 the whole mixer must
        // show.
        const QRect shown = mixer.visibleRegion().boundingRect();
        EXPECT_EQ(shown.width(), mixer.width()) << screen.height();
        EXPECT_GE(shown.height(), screen.height() < 1000 ? 56 : mixer.height()) << screen.height();
        // Closed again, so that the same button opens it on the next pass.
        click(window, "Mixer audio");
        ASSERT_TRUE(waitFor([&] { return !mixer.isVisible(); }));
    }
}

} // namespace
} // namespace sorvane::test
