/*
 * Drives the duration field, the operator panel, the zoom preset editor and the preview through
 * their widgets, then checks what reached the set behind them. The Panel fixture builds one set
 * and a panel on it, and the ZoomEditor and Preview fixtures add their own widget to that same
 * set. Input goes in as clicks, keys, drags or field values; results are read back from the set's
 * config, presets and camera, or from the widget itself. Clock steps, ticks and prompt answers are
 * supplied by the tests, so an animation or a dialog never waits for a person.
 */
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "virtualsets/SetFixture.h"
#include "virtualsets/panels/DurationSpin.h"
#include "virtualsets/panels/VirtualSetPanel.h"
#include "virtualsets/panels/VirtualSetPreviewWidget.h"
#include "virtualsets/panels/VirtualSetZoomEditor.h"
#include "widgets/ColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gmock/gmock.h>

#include <chrono>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

QStringList itemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

/// Exposes the spin box's own text conversions.
struct Duration : DurationSpin {
    using DurationSpin::textFromValue;
    using DurationSpin::valueFromText;
};

TEST(DurationSpin, ShowsMinutesAndSecondsAndReadsBothForms)
{
    Duration spin;
    spin.setRange(100, 3600000);
    spin.setValue(4000);
    // Milliseconds are dropped from the text, so 100 shows as 00:00, and there is no hours part:
    // 3600000 shows as 60:00.
    const struct {
        int value;
        const char* text;
    } shown[] = {{4000, "00:04"}, {100, "00:00"}, {3600000, "60:00"}, {90000, "01:30"}};
    for (const auto& entry : shown)
        EXPECT_EQ(spin.textFromValue(entry.value), entry.text);

    // With a colon the text is minutes and seconds; without one it is plain milliseconds, so
    // "2500" is 2500. A side left empty, as in "1:" or ":5", falls back to the current value, the
    // 4000 set above.
    const struct {
        const char* text;
        int value;
    } typed[] = {{"01:30", 90000}, {"2500", 2500}, {"1:", 4000}, {" 0:05 ", 5000}, {":5", 4000}};
    for (const auto& entry : typed)
        EXPECT_EQ(spin.valueFromText(entry.text), entry.value) << entry.text;

    int position = 0;
    for (const char* text : {"12:30", "٣:٠٥"}) {
        // validate() takes its text by non-const reference, so each literal needs a QString of its
        // own. Arabic-Indic digits are accepted like Latin ones.
        QString input = text;
        EXPECT_EQ(spin.validate(input, position), QValidator::Acceptable) << text;
    }
    QString letter = "1a";
    EXPECT_EQ(spin.validate(letter, position), QValidator::Invalid);

    // The text hides the milliseconds: confirming it unchanged keeps them.
    spin.setValue(2500);
    spin.show();
    // Return makes the spin box read its text again. That text holds whole seconds only, so a
    // plain reading could not give back 2500.
    spin.setFocus();
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_EQ(spin.value(), 2500);
}

struct Panel : testing::Test, test::SetFixture {
    Panel()
    {
        // Layers 1 and 2 lose their names so that the layer list has to make up a label from the
        // position. The config is changed before makeSet(), and the unlisted source is registered
        // before the panel is built, so both are in place when the lists are first filled.
        config.layers[2].name.clear();
        config.layers[1].name.clear();
        config.zoomPresets[1] = {"Près", {0.3f, 0, 2, 2, 2, 0, 0, 0}};
        set = makeSet();
        auto hidden = std::make_shared<test::FakeSource>(registry.nextId(), "Blank");
        hidden->setListed(false);
        registry.addSource(hidden->id(), hidden);
        panel = std::make_unique<VirtualSetPanel>(set.get(), &registry);
        panel->show();
    }

    // Children are picked by their place in the widget tree: 0 is the layer list, 1 the input
    // list. Adding a combo box ahead of them in the panel shifts these numbers.
    QComboBox* combo(int index) const { return panel->findChildren<QComboBox*>()[index]; }
    QFrame* cell(int index) const { return panel->findChildren<QFrame*>("presetCell")[index]; }
    QString cellState(int index) const { return cell(index)->property("cellState").toString(); }

    // The panel holds a bare pointer to the set. Members are destroyed in reverse order, so the
    // set must stay declared before the panel to outlive it.
    std::shared_ptr<VirtualSetSource> set;
    std::unique_ptr<VirtualSetPanel> panel;
};

TEST_F(Panel, ListsTheLayersAndOffersEveryOtherListedInput)
{
    EXPECT_EQ(panel->windowTitle(), "Décor virtuel — Studio");
    EXPECT_THAT(itemTexts(*combo(0)), ElementsAre("Back", "Calque 2 (dynamique)", "Calque 3"));
    // "Blank" is registered but unlisted, so it must not appear here.
    EXPECT_THAT(itemTexts(*combo(1)), ElementsAre("(Aucune)", "Camera"));
    EXPECT_FALSE(combo(1)->isEnabled()); // a still layer takes no input

    combo(0)->setCurrentIndex(1);
    EXPECT_TRUE(combo(1)->isEnabled());
    // Row 0 stands for no input and is stored as kNoSource, so the sources start at row 1.
    combo(1)->setCurrentIndex(1);
    EXPECT_EQ(set->config().layers[1].boundSourceId, camera->id());
    combo(1)->setCurrentIndex(0);
    EXPECT_EQ(set->config().layers[1].boundSourceId, kNoSource);
}

TEST_F(Panel, GoAnimatesAtTheChosenSpeedAndTheCellsFollowTheMove)
{
    EXPECT_TRUE(panel->findChild<DurationSpin*>()->isEnabled());
    EXPECT_EQ(panel->currentDurationMs(), 500); // M, although the custom field shows 00:04
    EXPECT_EQ(cellState(0), "current");

    // Selecting only marks the cell; the move starts with GO.
    panel->selectPreset(1);
    EXPECT_EQ(cellState(1), "selected");
    test::click(*panel, "GO");
    EXPECT_EQ(set->targetPreset(), 1);
    EXPECT_LT(set->moveProgress(), 1);
    panel->styleCell();
    EXPECT_EQ(cellState(1), "target");
    EXPECT_EQ(cellState(0), "leaving");
    // 500 ms is the whole length of the move at this speed. Once the clock has passed it, a frame
    // is taken from the set and the cells are restyled, and the target becomes the current preset.
    time.advance(500ms);
    set->acquireFrame();
    panel->styleCell();
    EXPECT_EQ(cellState(1), "current");
    EXPECT_EQ(cellState(0), "idle");

    test::click(*panel, "S");
    EXPECT_EQ(panel->currentDurationMs(), 1000);
    EXPECT_FALSE(panel->findChild<DurationSpin*>()->isEnabled());
    test::click(*panel, "C");
    EXPECT_EQ(panel->currentDurationMs(), 1000); // the custom speed starts from the last one

    // Qt's window shortcuts fire only in the active window, so the panel is activated before the
    // key. Ctrl+3 means the third preset, index 2, and starts the move without GO.
    QApplication::setActiveWindow(panel.get());
    QTest::keyClick(panel.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(panel->selectedPreset(), 2);
    EXPECT_EQ(set->targetPreset(), 2);
    // The cut ends the move at once: progress reads 1 although the clock has not advanced.
    test::click(*panel, "Cut");
    EXPECT_EQ(set->currentPreset(), 2);
    EXPECT_EQ(set->moveProgress(), 1);

    auto* thumb = panel->findChildren<ClickableThumb*>()[3];
    QTest::mouseDClick(thumb, Qt::LeftButton);
    EXPECT_EQ(set->targetPreset(), 3);
}

TEST_F(Panel, AnEditWritesOnlyItsOwnValue)
{
    VirtualSetConfig wide = config;
    wide.layers[0].zoomX = 8; // beyond what the field can show
    // Radians, a little over one full turn. Both odd values must survive an edit to Y, which would
    // fail if the panel wrote all its fields back.
    wide.layers[0].rotateZ = 7;
    auto fromFile = std::make_shared<VirtualSetSource>(20, "Wide", wide, &registry);
    VirtualSetPanel edit(fromFile.get(), &registry);
    auto fields = edit.findChildren<QDoubleSpinBox*>();
    // The fields are addressed by position below, so a changed count stops the test here.
    ASSERT_EQ(fields.size(), 9);
    fields[1]->setValue(0.25); // Y
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].y, 0.25f);
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].zoomX, 8);
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].rotateZ, 7);
    // The field is in degrees and the layer in radians: 90 is stored as pi / 2.
    fields[4]->setValue(90);
    EXPECT_NEAR(fromFile->config().layers[0].rotateZ, M_PI / 2, 1e-5);
    fields[5]->setValue(0.8); // X1 beyond X2: the corners are put in order
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].cropX1, 0.8f);
    // X2 at 0.2 falls below X1 at 0.8, so the two trade places: X1 becomes 0.2, X2 becomes 0.8,
    // and the X1 field is refreshed to match.
    fields[7]->setValue(0.2);
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].cropX1, 0.2f);
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].cropX2, 0.8f);
    EXPECT_DOUBLE_EQ(fields[5]->value(), 0.2);

    test::click(edit, "Réinitialiser le calque");
    EXPECT_FLOAT_EQ(fromFile->config().layers[0].zoomX, 1);
    EXPECT_DOUBLE_EQ(fields[7]->value(), 1);
}

TEST_F(Panel, TheKeyGroupEditsALiveLayer)
{
    combo(0)->setCurrentIndex(1);
    auto* tolerance = panel->findChild<QSlider*>();
    // The slider counts hundredths: 55 is stored as 0.55.
    tolerance->setValue(55);
    EXPECT_FLOAT_EQ(set->config().layers[1].chromaKeyTolerance, 0.55f);
    EXPECT_TRUE(test::findByText<QLabel>(*panel, "0.55"));

    // The answer has to be queued before the click, because the prompt takes it while the click is
    // being handled.
    test::prompts().colors.push_back(Qt::blue);
    panel->findChild<ColorButton*>()->click();
    EXPECT_EQ(set->config().layers[1].chromaKeyColor, QColor(Qt::blue));
    test::findByText<QCheckBox>(*panel, "Activer l'incrustation chroma")->click();
    EXPECT_TRUE(set->config().layers[1].chromaKeyEnabled);

    // 0.559 is 55.9 hundredths and shows as 55, cut rather than rounded. Leaving the layer and
    // coming back makes the panel reload it; choosing the row already current would signal no
    // change.
    set->setLayerChromaTolerance(1, 0.559f);
    combo(0)->setCurrentIndex(0);
    combo(0)->setCurrentIndex(1);
    EXPECT_EQ(tolerance->value(), 55);
}

TEST_F(Panel, SavingTellsTheOperatorHowItWent)
{
    test::click(*panel, "Enregistrer dans le décor");
    ASSERT_EQ(test::prompts().messages.size(), 1u);
    EXPECT_EQ(test::prompts().messages[0].icon, QMessageBox::Warning); // made in memory: nowhere to write
}

struct ZoomEditor : Panel {
    ZoomEditor()
    {
        // Presets are numbered from 1 here, so 2 is the "Près" preset stored at index 1 of the
        // config.
        editor = std::make_unique<VirtualSetZoomEditor>(set.get(), 2);
        editor->show();
    }

    double field(VirtualSetZoomEditor::Row row) const { return editor->field(row)->value(); }

    std::unique_ptr<VirtualSetZoomEditor> editor;
};

TEST_F(ZoomEditor, RowsEditTheirOwnValuesAndKeepEachAxis)
{
    using Row = VirtualSetZoomEditor::Row;
    // Numbers outside 1 to 8 are brought to the nearest end.
    EXPECT_EQ(VirtualSetZoomEditor(set.get(), 0).presetIndex(), 1);
    EXPECT_EQ(VirtualSetZoomEditor(set.get(), 9).presetIndex(), 8);
    EXPECT_DOUBLE_EQ(field(Row::Zoom), 2);

    // The axes may part, here to 3 and 1, without moving the overall zoom. Setting the overall
    // zoom then overwrites both axes with its own value.
    editor->field(Row::ZoomX)->setValue(3);
    editor->field(Row::ZoomY)->setValue(1);
    EXPECT_DOUBLE_EQ(field(Row::Zoom), 2);
    EXPECT_FLOAT_EQ(set->zoomPreset(2).camera.zoom, 2);
    editor->field(Row::Zoom)->setValue(3);
    EXPECT_DOUBLE_EQ(field(Row::ZoomX), 3);
    EXPECT_EQ(set->zoomPreset(2).camera, (VirtualSetCamera{0.3f, 0, 3, 3, 3, 0, 0, 0}));

    // Sliders hold whole thousandths of the field's value, so 1234 is 1.234 and the rotation's
    // lower end is -360 degrees.
    editor->fieldSlider(Row::PanX)->setValue(1234);
    EXPECT_DOUBLE_EQ(field(Row::PanX), 1.234);
    editor->field(Row::PanY)->setValue(0.5);
    EXPECT_EQ(editor->fieldSlider(Row::PanY)->value(), 500);
    EXPECT_EQ(editor->fieldSlider(Row::Rotation)->minimum(), -360000);

    // One row serves three axes in turn, Z, X, then the third, and each keeps its own angle. Two
    // more steps from X therefore return to Z and its 10 degrees. The angles pass through radians,
    // hence the tolerance.
    editor->field(Row::Rotation)->setValue(10); // Z
    editor->cycleAxis();                        // X
    EXPECT_DOUBLE_EQ(field(Row::Rotation), 0);
    editor->field(Row::Rotation)->setValue(30);
    editor->cycleAxis();
    editor->cycleAxis();
    EXPECT_NEAR(field(Row::Rotation), 10, 1e-4);
    editor->cycleAxis();
    EXPECT_NEAR(field(Row::Rotation), 30, 1e-4);
    const VirtualSetCamera turned = set->zoomPreset(2).camera;
    EXPECT_NEAR(turned.rotateX, 30 * M_PI / 180, 1e-5);
    EXPECT_NEAR(turned.rotateZ, 10 * M_PI / 180, 1e-5);

    // The camera returns to its defaults but the preset keeps its name.
    test::click(*editor, "Tout réinitialiser");
    EXPECT_EQ(set->zoomPreset(2), (VirtualSetZoomPreset{"Près", {}}));
}

TEST_F(ZoomEditor, CancelPutsBackEveryPresetExactly)
{
    set->restoreZoomPresets([] {
        std::array<VirtualSetZoomPreset, 8> presets;
        // Index 4 is preset number 5, the one opened below.
        presets[4] = {"Loin", {3, 0, 8, 8, 8, 0, 0, 0}}; // from a file, beyond every range
        return presets;
    }());
    const std::array<VirtualSetZoomPreset, 8> before = [this] {
        std::array<VirtualSetZoomPreset, 8> presets;
        for (int n = 1; n <= 8; ++n)
            presets[size_t(n - 1)] = set->zoomPreset(n);
        return presets;
    }();
    VirtualSetZoomEditor cancelled(set.get(), 5);
    cancelled.field(VirtualSetZoomEditor::PanY)->setValue(0.5);
    EXPECT_FLOAT_EQ(set->zoomPreset(5).camera.zoomX, 8); // the edit touched nothing else
    // Edits are made in two presets, so cancelling must undo more than the one on display.
    cancelled.loadPreset(2);
    cancelled.field(VirtualSetZoomEditor::PanX)->setValue(-1);
    test::click(cancelled, "Annuler");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(set->zoomPreset(n), before[size_t(n - 1)]) << n;

    VirtualSetZoomEditor kept(set.get(), 2);
    kept.field(VirtualSetZoomEditor::PanX)->setValue(-1);
    test::click(kept, "Valider");
    EXPECT_FLOAT_EQ(set->zoomPreset(2).camera.x, -1);
}

struct Preview : Panel {
    Preview()
    {
        // At 16:9 the view fills the widget without bars, so mouse positions below are also view
        // positions.
        preview.resize(640, 360);
        preview.show();
    }

    VirtualSetPreviewWidget preview{set.get(), VirtualSetPreviewWidget::Live};
};

TEST_F(Preview, LetterboxesTheSetAndDragsItsLayers)
{
    // Width limits the first view: 640 wide gives 360 high, leaving 60 above and below. Height
    // limits the second: 360 high gives 640 wide, leaving 180 on each side. With no height the
    // rectangle is empty.
    EXPECT_EQ(VirtualSetPreviewWidget::viewRect({640, 480}), QRectF(0, 60, 640, 360));
    EXPECT_EQ(VirtualSetPreviewWidget::viewRect({1000, 360}), QRectF(180, 0, 640, 360));
    EXPECT_EQ(VirtualSetPreviewWidget::viewRect({100, 0}), QRectF());

    // The window: x -0.2, zoom 0.5 → 32..352 by 90..270; the band over it from 216.
    const auto rects = preview.layerRects(VirtualSetPreviewWidget::viewRect(preview.size()));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[1].second.toRect(), QRect(32, 90, 320, 180));
    // The left edge is at 32, so a point 9 pixels in still takes the corner and one 10 pixels in
    // does not.
    EXPECT_EQ(VirtualSetPreviewWidget::hitTest(rects[1].second, {41, 90}), VirtualSetPreviewWidget::TopLeft);
    EXPECT_EQ(VirtualSetPreviewWidget::hitTest(rects[1].second, {42, 90}), VirtualSetPreviewWidget::Inside);

    // Dragging the window's bottom-right corner right by a tenth of the view adds 0.2 to its zoom.
    set->setLayerVisible(2, false);
    set->setLayerVisible(0, false);
    test::drag(preview, {352, 270}, {416, 270});
    // The layer grows about its centre at 192: at zoom 0.7 it is 448 wide, which puts its right
    // edge at 416, under the pointer.
    EXPECT_NEAR(set->config().layers[1].zoomX, 0.7, 1e-4);
    EXPECT_NEAR(set->config().layers[1].zoomY, 0.5, 1e-4);
    test::drag(preview, {200, 150}, {264, 150}); // inside: a move
    EXPECT_NEAR(set->config().layers[1].x, -0.1, 1e-4);
    test::drag(preview, {600, 20}, {632, 20}); // outside every layer: a pan
    EXPECT_NEAR(set->cameraState().x, 0.05, 1e-4);

    // 120 is the angle Qt reports for one wheel notch, and it takes the camera's zoom to 1.05.
    QWheelEvent notch({300, 300}, preview.mapToGlobal(QPointF(300, 300)), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&preview, &notch);
    EXPECT_FLOAT_EQ(set->cameraState().zoom, 1.05f);
}

TEST_F(Preview, ShowsNothingUntilAFrameComes)
{
    // The set is stopped before the widget is built, so there is no frame for it to pick up.
    set->stop();
    VirtualSetPreviewWidget live(set.get(), VirtualSetPreviewWidget::Live);
    EXPECT_TRUE(live.picture().isNull());
    set->start();
    live.onTick();
    EXPECT_EQ(live.picture().size(), QSize(1920, 1080));
    set->stop();
    live.onTick();
    EXPECT_FALSE(live.picture().isNull()); // the last picture stays

    VirtualSetPreviewWidget presets(set.get(), VirtualSetPreviewWidget::Preset);
    presets.setPresetIndex(0);
    EXPECT_EQ(presets.presetIndex(), 1);
    presets.setPresetIndex(12);
    EXPECT_EQ(presets.presetIndex(), 8);
    // The set is still stopped here, yet the preset view has its picture, the same as
    // renderPreview() gives for preset 8.
    EXPECT_EQ(presets.picture(), set->renderPreview(8, {1920, 1080}));
}

} // namespace
} // namespace sorvane
