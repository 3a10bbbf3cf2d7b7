/*
 * Drives the scene editor with mouse and key events on a shown widget and checks the layers, undo
 * stack and signals that result. Tests give points in NDC and let at() turn them into pixels, then
 * click a layer to select it before dragging it or sending keys. Layers are shared between the
 * test and the scene, so edits are read directly from back and front.
 */
#include "ui/scene/SceneEditor.h"
#include "support/Log.h"
#include "ui/scene/LayerCommands.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

/// An editor of 418 × 218 pixels: a canvas of 400 × 200 beside the rulers, so one NDC unit is 200 by 100 pixels.
struct Editor : testing::Test {
    // Waits until the window is exposed before a test sends events. Added later, front lies above
    // back and has index 1.
    Editor()
    {
        editor.resize(418, 218);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        scene->addLayer(back);
        scene->addLayer(front);
        editor.setScene(scene);
    }

    // Scales are half extents in NDC: back, with 0.5, reaches from -0.5 to 0.5.
    static std::shared_ptr<Layer> layer(float x, float y, float scaleX, float scaleY)
    {
        auto made = std::make_shared<Layer>(1, "Layer");
        made->transform = {.x = x, .y = y, .scaleX = scaleX, .scaleY = scaleY};
        return made;
    }

    QPoint at(float x, float y) const { return editor.ndcToWidget(x, y).toPoint(); }

    // Moves through the middle, so a drag has two steps that must still end up as one undo entry.
    void dragFrom(QPoint from, QPoint to)
    {
        QTest::mousePress(&editor, Qt::LeftButton, {}, from);
        QTest::mouseMove(&editor, (from + to) / 2);
        QTest::mouseMove(&editor, to);
        QTest::mouseRelease(&editor, Qt::LeftButton, {}, to);
    }

    void key(int code, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&editor, Qt::Key(code), modifiers); }

    SceneEditor editor;
    std::shared_ptr<Scene> scene = std::make_shared<Scene>(1, "Scene");
    std::shared_ptr<Layer> back = layer(0, 0, 0.5f, 0.5f);
    std::shared_ptr<Layer> front = layer(0.4f, 0.4f, 0.3f, 0.3f);
};

TEST_F(Editor, MapsPixelsAndSelectsTheUpperLayer)
{
    // The rulers take 18 pixels at the left and top, so pixel (18, 18) is the canvas corner.
    EXPECT_EQ(editor.widgetToNdc({18, 18}), QPointF(-1, 1));
    EXPECT_EQ(editor.widgetToNdc({418, 218}), QPointF(1, -1));
    EXPECT_EQ(editor.ndcToWidget(0, 0), QPointF(218, 118));

    QSignalSpy selected(&editor, &SceneEditor::layerSelected);
    // Both layers cover this point: back reaches 0.5, and front spans 0.1 to 0.7.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, at(0.3f, 0.3f));
    EXPECT_EQ(editor.selectedLayer(), 1);
    EXPECT_EQ(selected.takeFirst().at(0).value<Layer*>(), front.get());
    QTest::mouseClick(&editor, Qt::LeftButton, {}, at(-0.9f, -0.9f));
    EXPECT_EQ(editor.selectedLayer(), -1);

    SceneEditor narrow;
    // The rulers use up the whole width, so the mapping has to return zero instead of dividing by
    // a canvas width of 0.
    narrow.resize(18, 100);
    EXPECT_EQ(narrow.widgetToNdc({5, 50}), QPointF(0, 0));
}

TEST_F(Editor, DragsMoveAndResizeAndEachIsOneUndoStep)
{
    QTest::mouseClick(&editor, Qt::LeftButton, {}, at(0, -0.2f));
    ASSERT_EQ(editor.selectedLayer(), 0);
    dragFrom(at(0, -0.2f), at(0, -0.2f));
    EXPECT_EQ(editor.undoStack().count(), 0) << "dropped where it started";

    dragFrom(at(0, -0.2f), at(0.2f, -0.3f));
    EXPECT_FLOAT_EQ(back->transform.x, 0.2f);
    EXPECT_FLOAT_EQ(back->transform.y, -0.1f);
    EXPECT_EQ(editor.undoStack().text(0), "Move Layer");

    // The right edge of back lies at 0.2 + 0.5 = 0.7. Both sides move around a fixed centre, so a
    // travel of 0.2 adds 0.1 to the scale.
    dragFrom(at(0.7f, -0.1f), at(0.9f, -0.1f));
    EXPECT_FLOAT_EQ(back->transform.scaleX, 0.6f) << "the right handle grows by half the travel";
    EXPECT_FLOAT_EQ(back->transform.x, 0.2f);
    // From the bottom edge at -0.1 - 0.5 = -0.6, a travel of 1.5 would take 0.75 off a scale of
    // 0.5, so the lower limit applies.
    dragFrom(at(0.2f, -0.6f), at(0.2f, 0.9f));
    EXPECT_FLOAT_EQ(back->transform.scaleY, 0.01f) << "never thinner than that";
    EXPECT_EQ(editor.undoStack().count(), 3);

    editor.undoStack().undo();
    editor.undoStack().undo();
    EXPECT_FLOAT_EQ(back->transform.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(back->transform.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(back->transform.x, 0.2f) << "undoing a resize leaves the position";
    editor.undoStack().undo();
    EXPECT_FLOAT_EQ(back->transform.x, 0.0f);
    editor.undoStack().redo();
    EXPECT_FLOAT_EQ(back->transform.x, 0.2f);
}

TEST_F(Editor, KeysNudgePresetsAndClipboard)
{
    QTest::mouseClick(&editor, Qt::LeftButton, {}, at(0.4f, 0.4f));
    // An arrow key moves by 0.005, and with Shift by 0.1.
    key(Qt::Key_Right);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(front->transform.x, 0.405f);
    EXPECT_FLOAT_EQ(front->transform.y, 0.5f);
    EXPECT_EQ(editor.undoStack().count(), 2) << "nudges are not merged";

    editor.applyPreset("PiP Bottom-Left");
    EXPECT_EQ(std::tuple(front->transform.x, front->transform.y, front->transform.scaleX),
              std::tuple(-0.73f, -0.73f, 0.25f));
    EXPECT_EQ(editor.undoStack().text(2), "Preset: PiP Bottom-Left");
    editor.undoStack().undo();
    EXPECT_EQ(std::tuple(front->transform.x, front->transform.y, front->transform.scaleX),
              std::tuple(0.405f, 0.5f, 0.3f))
        << "position and size together";
    // Pushing this preset drops the undone one from the stack, so the count is 3 again, and the
    // unknown name adds nothing.
    editor.applyPreset("Center");
    EXPECT_EQ(std::tuple(front->transform.x, front->transform.scaleX), std::tuple(0.0f, 0.3f));
    editor.applyPreset("Nowhere");
    EXPECT_EQ(editor.undoStack().count(), 3);

    // The second paste repeats the copied layer and not the first paste, so the offset of 0.05
    // does not add up.
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(scene->layerCount(), 4);
    EXPECT_EQ(scene->layerAt(3)->name, "Layer (copy)");
    EXPECT_EQ(scene->layerAt(3)->transform.x, scene->layerAt(2)->transform.x);
    EXPECT_FLOAT_EQ(scene->layerAt(3)->transform.y, front->transform.y - 0.05f);
    EXPECT_EQ(editor.selectedLayer(), 3);
    EXPECT_TRUE(logged("SceneEditor: pasted layer 'Layer'"));

    QSignalSpy deleted(&editor, &SceneEditor::layerDeleted);
    key(Qt::Key_Delete);
    EXPECT_EQ(deleted.takeFirst().at(0).toInt(), 3);
    EXPECT_EQ(editor.selectedLayer(), -1);
}

TEST_F(Editor, UndoNeverWritesIntoALayerThatIsGone)
{
    QTest::mouseClick(&editor, Qt::LeftButton, {}, at(0.4f, 0.4f));
    key(Qt::Key_Left);
    key(Qt::Key_Delete);
    // Drops the test's own reference, so that the recorded nudge does not find the layer kept
    // alive by the test.
    front.reset();
    editor.undoStack().undo();
    editor.undoStack().redo();
    EXPECT_EQ(scene->layerCount(), 1);

    RotateLayerCommand turn(back, 0, 90);
    EXPECT_EQ(turn.text(), "Rotate Layer");
    turn.redo();
    EXPECT_EQ(back->transform.rotation, 90);
    turn.undo();
    EXPECT_EQ(back->transform.rotation, 0);
    // A command without a layer must do nothing.
    MoveLayerCommand(nullptr, 0, 0, 1, 1).redo();
}

TEST_F(Editor, SnapsThePointerAndShowsGuidesWithoutPulling)
{
    editor.setSnapToGrid(true);
    editor.setGridStep(16);
    editor.setCanvasSize(1920, 1080);
    QTest::mouseClick(&editor, Qt::LeftButton, {}, at(0, -0.2f));
    dragFrom(at(0, -0.2f), at(0.11f, -0.2f));
    // The grid counts canvas pixels, not widget pixels: 2 * 16 / 1920 = 0.0167 in NDC. 0.11 is 6.6
    // steps, so the layer lands on step 7, about 0.1167.
    const float step = 2.0f * 16 / 1920;
    EXPECT_NEAR(back->transform.x, std::round(0.11f / step) * step, 1e-4);

    editor.setSnapToGrid(false);
    // The left edge of the moved layer comes within a few pixels of the right edge of the other one (0.7).
    const QPoint from = at(back->transform.x, -0.2f);
    QTest::mousePress(&editor, Qt::LeftButton, {}, from);
    // Aims the left edge at 0.71, two pixels from the other layer's edge at 0.7; it must stay
    // there and not jump to the guide.
    QTest::mouseMove(&editor, from + QPoint(int((0.71f - (back->transform.x - 0.5f)) * 200), 0));
    const auto& guides = editor.guides();
    EXPECT_TRUE(std::ranges::any_of(guides, [&](const AlignmentGuide& g) {
        return !g.horizontal && std::abs(g.position - float(editor.ndcToWidget(0.7f, 0).x())) < 0.5f;
    }));
    EXPECT_NE(back->transform.x - 0.5f, 0.7f);
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, from);
    EXPECT_TRUE(editor.guides().empty());
}

} // namespace
} // namespace sorvane::test
