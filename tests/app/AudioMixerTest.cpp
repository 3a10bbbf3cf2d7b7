#include "app/WindowFixture.h"

#include "audio/mixer/AudioMixerPanel.h"
#include "output/OutputPanel.h"
#include "support/SoundCard.h"
#include "support/SoundSource.h"

#include <QLabel>
#include <QScreen>
#include <QSlider>

namespace sorvane::test {
namespace {

class AudioMixer : public WindowFixture {
protected:
    bool cardPlays(float peak)
    {
        return waitFor([&] { return std::abs(peakOf(soundCard.capture(4800)).left - peak) < 0.002f; });
    }

    SoundCard soundCard;
};

TEST_F(AudioMixer, OpensFromTheInputStripAndItsControlsReachTheSoundCard)
{
    EXPECT_TRUE(mixer().isHidden());
    click(window, "Mixer audio");
    EXPECT_TRUE(mixer().isVisible());

    const SourceId id = window.engine().registry().nextId();
    production().addSourceAsScene(std::make_shared<SoundSource>(id, stereoTone(1000, 0.5f), "Tone"));
    const QWidget& strip = *findByText<QLabel>(mixer(), "Tone")->parentWidget();
    strip.findChild<QSlider*>("fader")->setValue(50);
    EXPECT_TRUE(cardPlays(0.25f));
    EXPECT_TRUE(waitFor([&] { return findByText<QLabel>(strip, "-12.0 dB") != nullptr; }));

    click(strip, "M");
    EXPECT_TRUE(waitFor([&] { return findByText<QLabel>(strip, "∞ dB") != nullptr; }));
    EXPECT_TRUE(cardPlays(0.0f));

    click(window, "Mixer audio");
    EXPECT_TRUE(mixer().isHidden());
}

TEST_F(AudioMixer, NeverPushesTheWindowOffAShortScreen)
{
    const int screenHeight = window.screen()->availableGeometry().height();
    const auto neededHeight = [this] {
        runTicks();
        return window.minimumSizeHint().height();
    };
    // The rig's screen is tall, so the output bar is made to leave too little of it.
    QWidget& bar = window.view().outputPanel();
    bar.setFixedHeight(bar.height() + screenHeight - neededHeight() - 180);
    const int closedHeight = neededHeight();

    window.onToggleAudioMixer();
    EXPECT_EQ(neededHeight(), screenHeight);
    window.onToggleAudioMixer();
    EXPECT_EQ(neededHeight(), closedHeight);
}

} // namespace
} // namespace sorvane::test
