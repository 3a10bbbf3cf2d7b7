/*
 * Puts the mixer panel on a real engine, with no sound device, and checks both directions:
 * controls that change the engine's settings, and stored settings and levels that show in the
 * strips. A test adds inputs, calls showInputs to bring the strips in line with the registry, and
 * then works a control found by source id and object name. To move the meters, tick mixes one
 * frame and passes the levels on. The fader scale, the effect chain and the level meter are also
 * tested on their own.
 */
#include "audio/AudioRig.h"
#include "audio/mixer/AudioMixerPanel.h"
#include "audio/mixer/FaderScale.h"
#include "audio/mixer/VuMeterWidget.h"
#include "audio/plugins/VstPluginEditorDialog.h"
#include "audio/plugins/VstSelectorDialog.h"
#include "support/Matchers.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <limits>

namespace sorvane {
namespace {

using namespace testing;
using namespace std::chrono_literals;

struct MixerPanelTest : Test, test::AudioRig {
    MixerPanelTest()
    {
        // The engine belongs to a base class, so it outlives the panel that is given its address.
        panel.setEngine(&engine);
        panel.resize(1366, panel.height());
        panel.show();
    }

    void showInputs(const QString& name = "Input")
    {
        AudioMixerPanel::Channels channels;
        for (const auto& [id, source] : registry)
            channels.emplace_back(id, name);
        panel.setChannels(channels);
        settle();
    }

    static void settle()
    {
        // Qt's processEvents does not delete what deleteLater has set aside, so without this the
        // strips and rows that went would still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    /// kNoSource is the master.
    MixerStrip& strip(SourceId id)
    {
        const auto strips = panel.findChildren<MixerStrip*>();
        return **std::ranges::find(strips, id, &MixerStrip::sourceId);
    }

    template <typename Control>
    Control& control(SourceId id, const char* name)
    {
        return *strip(id).findChild<Control*>(name);
    }

    std::vector<float> tick()
    {
        const std::vector<float> block = mix();
        panel.updateMeters(engine.levels());
        return block;
    }

    /// Opens the selector with @p opener and presses @p answer on the first effect that @p search finds.
    void choose(QWidget& parent, const QString& opener, const QString& search, const QString& answer = "Insérer")
    {
        const auto watch = test::whenOpened<VstSelectorDialog>([&](VstSelectorDialog& selector) {
            selector.findChild<QLineEdit*>()->setText(search);
            if (whileChoosing)
                whileChoosing();
            test::click(selector, answer);
        });
        // The parent may be gone once this returns, as the hook can replace the strips, so it is
        // not used again.
        test::click(parent, opener);
        ASSERT_TRUE(test::waitFor([&] { return !watch->isActive(); }));
        settle();
    }

    QList<QFrame*> insertRows() { return panel.findChildren<QFrame*>("vstSlot"); }

    AudioMixerPanel panel;
    std::function<void()> whileChoosing;
};

TEST(FaderScale, MapsPositionsAndDecibelsBothWays)
{
    // Up to 100 the position is the gain in percent, so 50 is 20 log10 0.5 = -6.02 dB. From there
    // 27 steps cover 6 dB evenly, which puts 3 dB at 113.5, rounded to 114.
    for (const auto& [position, db] : {std::pair{0, -96.0f}, {50, -6.02f}, {100, 0.0f}, {127, 6.0f}})
        EXPECT_NEAR(fader::toDb(position), db, 0.01);
    for (const auto& [db, position] :
         {std::pair{-std::numeric_limits<float>::infinity(), 0}, {-6.0f, 50}, {3.0f, 114}, {700.0f, 127}})
        EXPECT_EQ(fader::fromDb(db), position);
    // A fader set from a stored volume must land on the step where it was left.
    for (int position = 0; position <= fader::kMaximum; ++position)
        EXPECT_EQ(fader::fromDb(fader::toDb(position)), position);
}

TEST_F(MixerPanelTest, FaderAndMuteChangeTheMixAndTheMetersFollow)
{
    addInput({0.004f, 0.004f});
    addInput({0.2f, 0.8f});
    showInputs();

    auto& fader = control<QSlider>(2, "fader");
    // Five pages of ten steps take the fader from 100 to 50, a gain of one half, so 0.2 and 0.8
    // add 0.1 and 0.4 to the 0.004 of the first input.
    for (int page = 0; page < 5; ++page)
        QTest::keyClick(&fader, Qt::Key_PageDown);
    EXPECT_THAT(tick(), ElementsAre(FloatEq(0.104f), FloatEq(0.404f)));
    EXPECT_FLOAT_EQ(control<VuMeterWidget>(2, "leftMeter").level(), 0.1f);
    EXPECT_FLOAT_EQ(control<VuMeterWidget>(2, "rightMeter").level(), 0.4f);
    // The strip reads 0.4, its louder side. The master's -20 dB is 0.1, its left peak.
    EXPECT_EQ(control<QLabel>(2, "level").text(), "-8.0 dB");
    EXPECT_EQ(control<QLabel>(kNoSource, "level").text(), "-20.0 dB");
    const auto dotColor = [this] { return control<QLabel>(kNoSource, "signalDot").grab().toImage().pixelColor(5, 5); };
    EXPECT_EQ(dotColor(), QColor("#ff3838"));

    test::click(strip(2), "M");
    EXPECT_THAT(tick(), Each(0.004f));
    EXPECT_EQ(control<QLabel>(2, "level").text(), "∞ dB");
    // The first input still sounds, but 0.004 is too faint to light the dot.
    EXPECT_EQ(dotColor(), QColor("#4a2020"));

    // The panel is not told, so the strip stays and finds no levels for its input. Its meter must
    // then drop to zero and not freeze.
    engine.removeSource(1);
    tick();
    EXPECT_EQ(control<VuMeterWidget>(1, "leftMeter").level(), 0.0f);
}

TEST_F(MixerPanelTest, NewStripsShowTheStoredSettingsWithoutRoundingThem)
{
    addInput({0.5f});
    engine.setVolumeDb(1, 3.0f);
    engine.setPan(1, -0.37f);
    engine.setMute(1, true);
    showInputs("Twelve chars");
    EXPECT_EQ(control<QLabel>(1, "stripName").text(), "Twelve chars");
    showInputs("Thirteen char");

    EXPECT_THAT(panel.findChildren<MixerStrip*>(), SizeIs(2));
    EXPECT_EQ(control<QLabel>(1, "stripName").text(), "Thirteen ch…");
    EXPECT_EQ(control<QSlider>(1, "fader").value(), 114);
    EXPECT_EQ(control<QSlider>(1, "pan").value(), -37);
    EXPECT_TRUE(control<QPushButton>(1, "mute").isChecked());
    EXPECT_FALSE(control<QPushButton>(1, "solo").isChecked());
    // Step 114 stands for 3.11 dB, so a fader that wrote back the step it was set to would change
    // the stored 3.0.
    EXPECT_EQ(engine.preMixer().findChannel(1)->volumeDb, 3.0f);
}

TEST_F(MixerPanelTest, StripsOfInputsThatStayAreShownAgainAsNewOnes)
{
    for (int input = 0; input < 3; ++input)
        addInput({0.5f});
    showInputs();
    MixerStrip* first = &strip(1);
    MixerStrip* third = &strip(3);
    test::click(*first, "AFV");
    engine.setMute(1, true);
    engine.setVolumeDb(1, -6.0f);
    registry.removeSource(2);
    showInputs("Renamed");

    EXPECT_EQ(&strip(1), first);
    EXPECT_EQ(&strip(3), third) << "the strip after the one that went stays too";
    EXPECT_EQ(control<QLabel>(1, "stripName").text(), "Renamed");
    EXPECT_TRUE(control<QPushButton>(1, "mute").isChecked());
    EXPECT_EQ(control<QSlider>(1, "fader").value(), 50);
    EXPECT_FALSE(control<QPushButton>(1, "afv").isChecked());
    // The badge counts places in the row, not ids, so the third input moves up to 2.
    EXPECT_EQ(control<QLabel>(3, "badge").text(), "2");
    EXPECT_THAT(panel.findChildren<MixerStrip*>(), SizeIs(3));

    // Shown again, its controls still reach its own channel.
    control<QSlider>(1, "fader").setValue(100);
    EXPECT_EQ(engine.preMixer().findChannel(1)->volumeDb, 0.0f);
    EXPECT_EQ(engine.preMixer().findChannel(1)->mute, true);
}

TEST_F(MixerPanelTest, PanSoloLipSyncAndTheMasterLeaveTheSoundAlone)
{
    addInput({0.25f});
    showInputs();
    control<QSlider>(1, "pan").setValue(-37);
    test::click(strip(1), "S");
    panel.findChild<QSlider*>("lipSync")->setValue(40);
    control<QSlider>(kNoSource, "fader").setValue(0);
    test::click(strip(kNoSource), "M");
    // Added after the slider was moved, this input must pick up the delay when its strip appears:
    // 40 ms at 48 frames a millisecond make 1920.
    addInput({0.5f});
    showInputs();

    const AudioPreMixer::Channel& channel = *engine.preMixer().findChannel(1);
    EXPECT_FLOAT_EQ(channel.pan, -0.37f);
    EXPECT_TRUE(channel.solo);
    EXPECT_EQ(engine.preMixer().findChannel(2)->delayFrames(), 1920);
    EXPECT_THAT(mix(), Each(0.75f));

    const auto watch = test::whenOpened<QInputDialog>([](QInputDialog& dialog) {
        dialog.setIntValue(dialog.intValue() + 10);
        dialog.accept();
    });
    panel.editLipSync();
    EXPECT_EQ(channel.delayFrames(), 2400);
    EXPECT_EQ(panel.findChild<QLabel*>("syncValue")->text(), "40 ms");
}

TEST_F(MixerPanelTest, ManyStripsScrollWholeAndNeverWidenThePanel)
{
    addInput({0.0f});
    showInputs();
    const int narrowest = panel.minimumSizeHint().width();
    for (int i = 0; i < 20; ++i)
        addInput({0.0f});
    showInputs();

    const auto* area = panel.findChild<QScrollArea*>("stripArea");
    // The scroll bar takes height from the viewport, so the strips are measured once it is there.
    ASSERT_TRUE(test::waitFor([&] { return area->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(panel.minimumSizeHint().width(), narrowest);
    EXPECT_LE(strip(1).minimumSizeHint().height(), area->viewport()->height());
}

TEST_F(MixerPanelTest, MasterInsertsAreAddedBypassedEditedAndRemoved)
{
    for (const char* search : {"ca-2a", "q10", "echoboy"})
        choose(panel, "+ Ajouter VST", search);
    choose(panel, "+ Ajouter VST", "verb", "Annuler");
    ASSERT_THAT(insertRows(), SizeIs(3));
    EXPECT_FALSE(panel.findChild<QLabel*>("emptyChain"));

    test::click(*insertRows()[2], "BYP");
    test::click(*insertRows()[1], "✕");
    settle();
    // The bypass was set at place 2 and has moved to place 1 with its effect, as the one before it
    // was removed.
    EXPECT_THAT(panel.masterInserts(),
                ElementsAre(FieldsAre("cakewalk-ca-2a", false), FieldsAre("soundtoys-echoboy", true)));
    ASSERT_THAT(insertRows(), SizeIs(2));
    EXPECT_TRUE(insertRows()[1]->findChild<QPushButton*>("bypass")->isChecked());

    QString title;
    const auto watch = test::whenOpened<VstPluginEditorDialog>([&](QDialog& editor) {
        title = editor.windowTitle();
        editor.reject();
    });
    test::click(*insertRows()[1], "EDIT");
    EXPECT_EQ(title, "SoundToys EchoBoy");
}

TEST_F(MixerPanelTest, ChannelEffectSurvivesTheStripsBeingReplacedMeanwhile)
{
    addInput({0.0f});
    showInputs();
    // The input whose strip opened the selector leaves while it is open, so the effect has to be
    // filed by source id and not through the strip.
    whileChoosing = [this] {
        registry.removeSource(1);
        addInput({0.0f});
        showInputs();
    };
    choose(strip(1), "FX", "q10");

    EXPECT_THAT(panel.channelInserts(), ElementsAre(Pair(1, ElementsAre(FieldsAre("waves-q10", false)))));
    EXPECT_THAT(insertRows(), IsEmpty());
}

TEST(VstInsertChainWidget, SkipsAnUnknownEffectButKeepsTheIndices)
{
    const QList<InsertSlot> inserts{{"gone"}, {"waves-l2"}};
    VstInsertChainWidget card("Chain");
    card.attachPlugins(&inserts);
    int removed = -1;
    QObject::connect(&card, &VstInsertChainWidget::removeRequested, [&](int index) { removed = index; });

    EXPECT_THAT(card.findChildren<QFrame*>("vstSlot"), SizeIs(1));
    // The one row shown stands for the second insert, so it must report 1, its place in the list,
    // and not 0, its place on the card.
    card.findChild<QPushButton*>("remove")->click();
    EXPECT_EQ(removed, 1);
}

TEST(VuMeterWidget, PeakHoldsForTwoSecondsAndThenFallsOnItsTimerOnly)
{
    test::ManualTime time;
    VuMeterWidget meter(nullptr, time.source());
    const auto timerFires = [&] {
        // Hands the timer its own timeout, so that a step happens without real time passing.
        QTimerEvent timeout(meter.findChild<QTimer*>()->timerId());
        QCoreApplication::sendEvent(meter.findChild<QTimer*>(), &timeout);
    };
    meter.setLevel(0.9f);
    meter.setLevel(0.5f);
    // At exactly 2000 ms the peak still holds. One millisecond later a timer step takes 0.04 off
    // it, and the repaint that follows must take nothing more.
    time.advance(2000ms);
    timerFires();
    EXPECT_EQ(meter.peak(), 0.9f);

    time.advance(1ms);
    timerFires();
    meter.grab();
    EXPECT_FLOAT_EQ(meter.peak(), 0.86f);

    meter.setLevel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(meter.level(), 0.0f);
    EXPECT_TRUE(test::waitFor([&] { return meter.peak() == 0.0f; }));
}

TEST(VuMeterWidget, PaintsTheBarFromTheBottomWithMarkerAndClipBand)
{
    VuMeterWidget meter;
    meter.resize(26, 200);
    // Setting 0.75 first leaves the peak marker at row 200 × 0.25 = 50, while the bar for 0.5
    // fills rows 100 to 199.
    meter.setLevel(0.75f);
    meter.setLevel(0.5f);
    QImage picture = meter.grab().toImage();
    EXPECT_THAT(picture.pixelColor(5, 199), test::ColorNear(QColor(40, 220, 80), 3));
    EXPECT_THAT(picture.pixelColor(5, 100), test::ColorNear(QColor(185, 229, 62), 3));
    EXPECT_EQ(picture.pixelColor(5, 99), QColor(14, 18, 28));
    EXPECT_EQ(picture.pixelColor(5, 50), QColor(245, 240, 230));

    meter.setLevel(1.5f);
    EXPECT_EQ(meter.grab().toImage().pixelColor(5, 3), QColor(255, 30, 30));
}

} // namespace
} // namespace sorvane
