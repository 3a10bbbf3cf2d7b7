/*
 * Drives the plug-in dialogs and control widgets with synthetic clicks, drags, wheel turns and
 * text, then reads back ids, values, signals, log lines and painted pixels. The selector tests
 * share a fixture that builds a new dialog for each test. The editor tests build a panel from a
 * catalogue id, mostly without an engine; one runs a real engine to see the level travel from the
 * mixer to the dial. Pixel and mouse positions are fixed numbers, so a changed panel layout has to
 * be matched here.
 */
#include "audio/AudioRig.h"
#include "audio/plugins/VST3Chain.h"
#include "audio/plugins/VstPluginCatalog.h"
#include "audio/plugins/VstPluginEditorDialog.h"
#include "audio/plugins/VstSelectorDialog.h"
#include "audio/plugins/panels/RotaryKnob.h"
#include "audio/plugins/panels/ToggleSwitch.h"
#include "audio/plugins/panels/VuMeterDial.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/SoundCard.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace sorvane {
namespace {

using namespace testing;

// The references are bound by looking inside the dialog, so the dialog must stay the first member:
// members are initialised in declaration order. The lookups by type alone rely on the wanted combo
// box, search field and list being the first of their type that is found.
struct VstSelectorTest : Test {
    QStringList listedIds() const
    {
        QStringList ids;
        // Ids are collected in row order, so comparing the result also checks the order of the
        // list.
        for (int row = 0; row < list.count(); ++row)
            ids << list.item(row)->data(Qt::UserRole).toString();
        return ids;
    }

    VstSelectorDialog dialog;
    QComboBox& category = *dialog.findChild<QComboBox*>();
    QLineEdit& search = *dialog.findChild<QLineEdit*>();
    QListWidget& list = *dialog.findChild<QListWidget*>();
    QPushButton& insert = *dialog.findChild<QPushButton*>("insert");
};

TEST_F(VstSelectorTest, FiltersByCategoryAndText)
{
    EXPECT_EQ(list.count(), 13);
    EXPECT_EQ(category.count(), 11);
    EXPECT_EQ(category.itemText(1), "Leveling Amp");
    EXPECT_EQ(dialog.findChild<QLabel*>("title")->text(), "Cakewalk CA-2A — Cakewalk · Leveling Amp");

    const struct {
        QString category;
        QString search;
        QStringList expected;
    } cases[] = {
        {"Égaliseur", "", {"fabfilter-pro-q3", "waves-q10"}},
        {"Toutes", " EQ ", {"waves-ssl-channel", "fabfilter-pro-q3", "waves-q10"}},
        {"Toutes", "limiteur", {"waves-l2", "fabfilter-pro-l2"}},
        {"Toutes", "sibilance", {}},
        {"Limiteur", "waves", {"waves-l2"}},
    };
    // Both filters are set in each case and apply together: "waves" under "Limiteur" leaves
    // waves-l2 but drops waves-q10. The lower-case "limiteur" finds two plug-ins whose ids lack
    // the word, so the search covers more than ids.
    for (const auto& each : cases) {
        // On a combo box that is not editable, a text missing from the list changes nothing, so a
        // misspelt category would keep the filter of the case before.
        category.setCurrentText(each.category);
        search.setText(each.search);
        EXPECT_EQ(listedIds(), each.expected);
        EXPECT_EQ(insert.isEnabled(), !each.expected.isEmpty()) << each.search.toStdString();
    }
}

TEST_F(VstSelectorTest, DoubleClickAcceptsThatRow)
{
    // The dialog has to be laid out before the row's rectangle means anything.
    dialog.show();
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the list itself.
    const QPoint secondRow = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, secondRow);
    EXPECT_EQ(dialog.selectedPluginId(), "");
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, secondRow);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedPluginId(), "psp-fetpressor");
}

TEST(VstPluginEditorDialog, EveryEffectOpensItsOwnPanel)
{
    // Each point lies on a flat-coloured element that only this panel has there.
    const struct {
        const char* id;
        QSize size;
        QPoint point;
        QColor color;
    } editors[] = {
        {"cakewalk-ca-2a", {820, 230}, {755, 112}, {80, 220, 100}},
        {"psp-fetpressor", {800, 240}, {718, 41}, {200, 200, 210}},
        {"waves-ssl-channel", {280, 720}, {35, 262}, {220, 200, 60}},
        {"fabfilter-pro-ds", {800, 380}, {760, 52}, {220, 50, 50}},
        {"fabfilter-pro-q3", {820, 360}, {700, 300}, {45, 48, 56}},
        {"waves-q10", {880, 400}, {51, 346}, {245, 175, 60}},
        {"fabfilter-pro-g", {820, 360}, {205, 220}, {146, 177, 52}},
        {"waves-l2", {720, 320}, {610, 60}, {220, 30, 50}},
        {"fabfilter-pro-l2", {820, 380}, {211, 92}, {245, 215, 80}},
        {"valhalla-vintage-verb", {820, 320}, {376, 146}, {255, 130, 50}},
        {"soundtoys-echoboy", {820, 320}, {44, 268}, {80, 220, 100}},
        {"soundtoys-decapitator", {780, 280}, {30, 22}, {140, 30, 30}},
        {"steinberg-stereo-enhancer", {560, 240}, {520, 224}, {80, 230, 100}},
    };
    // A plug-in added to the catalogue without a row in this table stops the test here.
    ASSERT_EQ(VstPluginCatalog::instance().size(), std::ssize(editors));

    for (const auto& expected : editors) {
        SCOPED_TRACE(expected.id);
        VstPluginEditorDialog editor(expected.id, nullptr, kMasterChannel);
        editor.show();
        EXPECT_EQ(editor.windowTitle(), VstPluginCatalog::find(expected.id)->name);
        EXPECT_EQ(editor.size(), expected.size);
        // The grabbed image is in device pixels, so the points hold for a device pixel ratio of 1.
        EXPECT_THAT(editor.grab().toImage().pixelColor(expected.point), test::ColorNear(expected.color, 3));
    }
}

TEST(VstPluginEditorDialog, UnknownIdGetsThePlaceholderWithTheIdAsPlainText)
{
    EXPECT_FALSE(VstPluginCatalog::find("Waves-l2"));
    // The id holds a tag and a place marker on purpose: unescaped, the tag would be rendered as
    // bold, and a later arg() call could replace %3.
    VstPluginEditorDialog editor("<b>%3", nullptr, kMasterChannel);
    EXPECT_EQ(editor.windowTitle(), "VST Editor");
    EXPECT_EQ(editor.size(), QSize(640, 260));
    EXPECT_TRUE(editor.findChild<QLabel*>()->text().contains("#7aa2ff;'>&lt;b&gt;%3</h2>"));
}

// Channel 1 has 0.25 and 0.5, so its needle shows 0.5. The master gets 1.5 on one side from the
// second input alone, and its needle stops at 1.0.
TEST(VstPluginEditorDialog, DialFollowsTheLouderSideOfItsChannelWhileTheEngineRuns)
{
    const test::SoundCard card;
    test::AudioRig rig;
    rig.addInput({0.25f, 0.5f});
    rig.addInput({1.5f, 0.0f});
    rig.mix();
    VstPluginEditorDialog channel("cakewalk-ca-2a", &rig.engine, 1);
    VstPluginEditorDialog master("cakewalk-ca-2a", &rig.engine, kMasterChannel);
    const auto needle = [](const QDialog& editor) { return editor.findChild<VuMeterDial*>()->level(); };

    // The tick is called directly while the engine is stopped: although the rig has already mixed
    // a block, the needle must rest at zero.
    QMetaObject::invokeMethod(&master, "onTickAudio");
    EXPECT_EQ(needle(master), 0.0);

    ASSERT_TRUE(rig.engine.start(48000, 256));
    EXPECT_TRUE(test::waitFor([&] { return needle(channel) == 0.5 && needle(master) == 1.0; }));
}

TEST(RotaryKnob, FollowsDragWheelAndDoubleClickWithinItsRange)
{
    RotaryKnob knob("GAIN", nullptr, 0, 100, 40);
    knob.show();
    knob.activateWindow();
    // Wheel turns count only after a click on the knob, which needs an active window to take the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&knob));
    const auto turnWheel = [&](int delta) {
        QWheelEvent event({}, {}, {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&knob, &event);
    };

    // The wheel is the knob's once it was clicked, as the sliders' is.
    turnWheel(240);
    EXPECT_DOUBLE_EQ(knob.value(), 40);
    // Fifty pixels upwards turn a quarter of the range: 40 + 25 = 65.
    test::drag(knob, {30, 60}, {30, 10});
    EXPECT_DOUBLE_EQ(knob.value(), 65);
    turnWheel(60);
    turnWheel(-240);
    // Each full notch of 120 is worth one unit, so -240 takes 65 to 63; the half notch before it
    // leaves no trace.
    EXPECT_DOUBLE_EQ(knob.value(), 63);
    // Three hundred pixels would add 150, so the value stops at the upper end.
    test::drag(knob, {30, 60}, {30, -240});
    EXPECT_DOUBLE_EQ(knob.value(), 100);

    // The spy starts with the knob at 100. The wheel cannot raise it further and emits nothing, so
    // the one change counted is the double click's return to the initial 40.
    const QSignalSpy changes(&knob, &RotaryKnob::valueChanged);
    turnWheel(120);
    QTest::mouseDClick(&knob, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(knob.value(), 40);
    EXPECT_EQ(changes.count(), 1);

    // The range runs downwards and the initial 150 is brought to 100. The same upward drag then
    // moves a quarter of the way towards 0, giving 75.
    RotaryKnob reversed("GAIN", nullptr, 100, 0, 150);
    reversed.show();
    test::drag(reversed, {30, 60}, {30, 10});
    EXPECT_DOUBLE_EQ(reversed.value(), 75);
}

TEST(ToggleSwitch, FlipsOnTheLeftButtonAndLightsTheHalfThatIsOn)
{
    ToggleSwitch lever("I", "O", Qt::Horizontal);
    lever.resize(lever.sizeHint());
    const QSignalSpy flips(&lever, &ToggleSwitch::toggled);

    QTest::mouseClick(&lever, Qt::RightButton);
    QTest::mouseClick(&lever, Qt::LeftButton);
    lever.setChecked(true);
    // One flip comes from the left button alone. Had the right button counted too, the left would
    // have switched the lever off again and setChecked would have made a third flip.
    EXPECT_EQ(flips.count(), 1);
    EXPECT_EQ(lever.grab().toImage().pixelColor(50, 18), QColor(220, 30, 30));
}

TEST(VST3Chain, LoadingFailsWithTwoWarningsAndLeavesTheChainEmpty)
{
    VST3Chain chain;
    chain.loadPlugins("effect.vst3");
    // Removing from an empty chain must do nothing and log nothing, since the log is compared as a
    // whole below.
    chain.removePlugin(0);

    EXPECT_EQ(chain.size(), 0);
    EXPECT_THAT(test::logLines(), ElementsAre("warning VST3: support not compiled in — 'effect.vst3' not loaded",
                                              "warning VST3Chain: skipping 'effect.vst3' (load failed)"));
}

} // namespace
} // namespace sorvane
