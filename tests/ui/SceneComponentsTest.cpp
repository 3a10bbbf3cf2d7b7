/*
 * Exercises the colour wheel, the colour correction dialog and the source, scene and property
 * panels through the widgets a user would touch. Loading a colour or a target must emit nothing,
 * and loading a layer must write nothing, whereas a drag or an edit must do so; signal spies and
 * the edited objects tell the two apart. The source and scene list tests share the engine fixture,
 * so the effect of an action is read from the registry or the compositor itself.
 */
#include "PropertiesFixture.h"
#include "engine/effects/ColorCorrectionEffect.h"
#include "support/Widgets.h"
#include "ui/scene/ColorCorrectionDialog.h"
#include "ui/scene/ColorWheelWidget.h"
#include "ui/scene/PropertiesPanel.h"
#include "ui/scene/SceneListPanel.h"
#include "ui/scene/SourceListPanel.h"

#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

struct Wheel : testing::Test {
    Wheel() { wheel.resize(160, 184); }

    QPoint centre() const { return ColorWheelWidget::discCentre(wheel.size()).toPoint(); }
    float radius() const { return ColorWheelWidget::discRadius(wheel.size()); }

    ColorWheelWidget wheel{"LIFT"};
    // Declared after the wheel because it connects to it on construction.
    QSignalSpy emitted{&wheel, &ColorWheelWidget::colorChanged};
};

TEST_F(Wheel, DragsThePointAndKeepsItOnTheRim)
{
    // The marker starts in the centre, and 13 pixels away is already too far to grab it.
    QTest::mousePress(&wheel, Qt::LeftButton, {}, centre() + QPoint(13, 0));
    QTest::mouseMove(&wheel, centre() + QPoint(40, 0));
    EXPECT_EQ(emitted.count(), 0) << "a press away from the marker grabs nothing";
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, centre());

    wheel.setColor(0.3f, 0.3f, 0.3f);
    EXPECT_EQ(emitted.count(), 0);
    EXPECT_FLOAT_EQ(wheel.luminance(), 0.3f);
    QTest::mousePress(&wheel, Qt::LeftButton, {}, centre());
    // Far outside the disc, the point is held on the rim at (1, 0). Around the level of 0.3 this
    // raises red by 0.5, lowers blue by 0.5 and leaves green.
    QTest::mouseMove(&wheel, centre() + QPoint(500, 0));
    const auto right = emitted.takeLast();
    EXPECT_EQ(wheel.point(), QPointF(1, 0));
    EXPECT_THAT((std::vector{right[0].toFloat(), right[1].toFloat(), right[2].toFloat()}),
                ElementsAre(testing::FloatEq(0.8f), testing::FloatEq(0.3f), testing::FloatEq(-0.2f)));
    // Up on the screen is positive y. int() drops the fraction of the radius, hence the tolerance.
    QTest::mouseMove(&wheel, centre() - QPoint(0, int(radius())));
    EXPECT_NEAR(wheel.point().y(), 1.0, 0.01);
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, centre());

    // The expected points fit x = r - b and y = g - (r + b) / 2, here 0.2 and -0.1. For (3, 0, 0)
    // that gives 3 and -1.5, and each axis is limited by itself, so a loaded point may lie outside
    // the rim that stops a drag.
    wheel.setColor(0.2f, 0, 0);
    EXPECT_FLOAT_EQ(float(wheel.point().x()), 0.2f);
    EXPECT_FLOAT_EQ(float(wheel.point().y()), -0.1f);
    wheel.setColor(3, 0, 0);
    EXPECT_EQ(wheel.point(), QPointF(1, -1));

    emitted.clear();
    QTest::mouseDClick(&wheel, Qt::LeftButton, {}, {5, 5});
    ASSERT_EQ(emitted.count(), 1);
    EXPECT_EQ(emitted.first().at(0).toFloat(), 0.0f);
    EXPECT_EQ(wheel.point(), QPointF());
}

TEST(ColorCorrection, WritesTheTargetAndResets)
{
    ColorCorrectionDialog dialog;
    QSignalSpy changed(&dialog, &ColorCorrectionDialog::parameterChanged);
    // Without a target nothing is announced, but the slider keeps its new position, which matters
    // again below.
    dialog.hueSlider()->setValue(-100);
    EXPECT_EQ(changed.count(), 0) << "no target";

    ColorCorrectionEffect effect;
    effect.liftR = 0.2f;
    effect.gainG = 1.5f;
    dialog.setTarget(&effect);
    EXPECT_FLOAT_EQ(float(dialog.lift()->point().x()), 0.2f);
    EXPECT_FLOAT_EQ(float(dialog.gain()->point().y()), 0.5f);
    EXPECT_EQ(changed.count(), 0);

    // Moving one slider writes the other's value too: hue still stands at -100 from before the
    // target was set and becomes -180. Saturation maps -100 to 100 onto 0 to 2.
    dialog.saturationSlider()->setValue(100);
    EXPECT_FLOAT_EQ(effect.saturation, 2.0f);
    EXPECT_FLOAT_EQ(effect.hue, -180.0f);
    dialog.saturationSlider()->setValue(-100);
    EXPECT_FLOAT_EQ(effect.saturation, 0.0f);

    // Neutral is 0 for lift, hue and brightness but 1 for gain and saturation.
    click(dialog, "Réinitialiser");
    EXPECT_EQ(std::tuple(effect.liftR, effect.liftG, effect.liftB), std::tuple(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(std::tuple(effect.gainR, effect.gainG, effect.gainB), std::tuple(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(std::pair(effect.hue, effect.saturation), std::pair(0.0f, 1.0f));
    EXPECT_EQ(effect.brightness, 0.0f);
}

struct Panels : PropertiesFixture {};

TEST_F(Panels, SourceListShowsStatesTallyAndRemoves)
{
    SourceListPanel panel;
    EXPECT_EQ(panel.list()->count(), 0);
    // The list stays empty until the first refresh; without a registry it then gets one disabled
    // placeholder row.
    panel.refresh();
    ASSERT_EQ(panel.list()->count(), 1);
    EXPECT_EQ(panel.list()->item(0)->text(), "No sources");
    EXPECT_FALSE(panel.list()->item(0)->flags() & Qt::ItemIsEnabled);

    const auto blank = addInput("Blank", {1920, 1080});
    const auto empty = addInput("Empty", {1, 1});
    // Without a frame there is no size to show, so the row is the bare name.
    empty->frame.reset();
    empty->currentState = SourceState::Error;
    panel.setRegistry(&registry);
    panel.refresh();
    ASSERT_EQ(panel.list()->count(), 2);
    EXPECT_EQ(panel.list()->item(0)->text(), "Blank (1920x1080)");
    EXPECT_EQ(panel.list()->item(0)->toolTip(), QString("ID: %1  State: 2").arg(blank->id()));
    EXPECT_EQ(panel.list()->item(1)->text(), "Empty");

    // The first set colours red and wins over the green of the second for a source in both. A
    // later refresh drops the red.
    panel.setTally({blank->id()}, {blank->id(), empty->id()});
    EXPECT_EQ(panel.list()->item(0)->foreground().color(), QColor(0xff, 0x64, 0x64));
    EXPECT_EQ(panel.list()->item(1)->foreground().color(), QColor(0x50, 0xe6, 0x6e));
    panel.refresh();
    EXPECT_NE(panel.list()->item(0)->foreground().color(), QColor(0xff, 0x64, 0x64));

    QSignalSpy removed(&panel, &SourceListPanel::sourceRemoved);
    QListWidgetItem* item = panel.list()->item(0);
    // Removed without telling the panel, so the row still exists and the announced id has to come
    // from the row, not from the registry.
    registry.removeSource(blank->id());
    panel.runContextAction(item, "Remove");
    EXPECT_EQ(removed.takeFirst().at(0).value<SourceId>(), blank->id()) << "announced even when already gone";
    // The first removal took its row away, so row 0 is now the other source.
    panel.runContextAction(panel.list()->item(0), "Remove");
    EXPECT_EQ(empty->currentState, SourceState::Idle) << "stopped";
    EXPECT_EQ(registry.size(), 0u);
}

TEST_F(Panels, SceneListPutsScenesOnPreviewAndProgram)
{
    SceneListPanel panel;
    panel.setScenes({}, &compositor);
    EXPECT_EQ(panel.list()->item(0)->text(), "No scenes");

    const auto first = addScene({1});
    // Two scenes with one id: clicking the second row still puts up the first, because the scene
    // is looked up by id.
    const auto twin = std::make_shared<Scene>(first->id(), "Twin");
    panel.setScenes({first, twin}, &compositor);
    EXPECT_EQ(panel.list()->item(0)->toolTip(), "ID: 1  Layers: 1");
    QSignalSpy preview(&panel, &SceneListPanel::sceneSetToPreview);
    QSignalSpy program(&panel, &SceneListPanel::sceneSetToProgram);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect second = panel.list()->visualItemRect(panel.list()->item(1));
    // Item views take mouse events on their viewport, whose coordinates visualItemRect() uses.
    QTest::mouseClick(panel.list()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(preview.count(), 1);
    EXPECT_EQ(compositor.previewScene(), first) << "the first scene with that id";
    QTest::mouseDClick(panel.list()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(program.count(), 1);
    EXPECT_EQ(compositor.programScene(), first);
}

TEST(PropertiesPanelTest, LoadsWithoutWritingAndWritesEveryField)
{
    PropertiesPanel panel;
    EXPECT_FALSE(panel.isEnabled());
    Layer identity(1, "A");
    panel.setLayer(&identity);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(panel.field(PropertiesPanel::W)->text(), "100.00 %");
    EXPECT_EQ(panel.opacityLabel()->text(), "100 %");
    EXPECT_EQ(identity.transform, LayerTransform{});

    Layer wide(2, "B");
    // Beyond what the controls can show: 1200 % stops at 1000, and 55.5 % drops to 55.
    wide.transform = {.scaleX = 12, .opacity = 0.555f};
    wide.effects = {7};
    panel.setLayer(&wide);
    EXPECT_EQ(panel.opacitySlider()->value(), 55);
    EXPECT_EQ(panel.field(PropertiesPanel::W)->value(), 1000);
    EXPECT_EQ(panel.effectList()->item(0)->text(), "Effect 7");
    EXPECT_EQ(wide.transform.scaleX, 12) << "loading writes nothing";
    // An edit in one field writes the shown values of the others too, so the limited 1000 % now
    // replaces the scale of 12.
    panel.field(PropertiesPanel::T)->setValue(10);
    EXPECT_FLOAT_EQ(wide.transform.cropTop, 0.1f);
    EXPECT_FLOAT_EQ(wide.transform.scaleX, 10.0f) << "every field is written";
    EXPECT_FLOAT_EQ(wide.transform.opacity, 0.55f);

    panel.addEffect("Blur");
    panel.addEffect("LUT");
    // New effects are numbered from 1000 upwards, next to the 7 already present.
    EXPECT_THAT(wide.effects, ElementsAre(7, 1000, 1001));
    panel.effectList()->setCurrentRow(0);
    click(panel, "Remove");
    EXPECT_THAT(wide.effects, ElementsAre(1000, 1001));

    panel.setLayer(nullptr);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(panel.effectList()->count(), 0);
    // Number fields keep their last values when the layer is taken away.
    EXPECT_EQ(panel.field(PropertiesPanel::T)->value(), 10);
}

} // namespace
} // namespace sorvane::test
