/*
 * Drives the designer canvas with real mouse events and direct scene calls, then compares the
 * model, the scene items and the undo stack. The fixture shows the canvas at a zoom of 1 with the
 * template's corner in the view's corner, so view pixels and scene units have the same size unless
 * a test zooms. Rectangles added through it are selected, which gives the handles something to act
 * on. The snapping test at the end needs no canvas and calls the engine directly.
 */
#include "EditorFixture.h"
#include "designer/editor/SnapEngine.h"
#include "support/Log.h"

#include <QSignalSpy>

namespace sorvane::designer::test {
namespace {

using enum SelectionHandle;

class Canvas : public CanvasFixture {};

TEST_F(Canvas, EveryHandleIsGrabbedWhereItIsDrawnAtTheFittedZoom)
{
    canvas.zoomToFit();
    ASSERT_LT(canvas.zoom(), 0.6);
    DesignerObject& box = addRect({400, 400, 300, 120});
    for (SelectionHandle handle : {TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Rotation}) {
        const QPointF frameCorner = scene().selectionFrame(box.id)->topLeft();
        const QRectF frame = *scene().selectionFrame(box.id);
        // The handle geometry needs the scene units per view pixel. Below a zoom of 0.6 that is
        // more than 1.6, so a press that ignored the zoom would look for the handle elsewhere.
        const QPointF drawn = HandleGeometry(frame, 1 / canvas.transform().m11()).centre(handle);
        EXPECT_TRUE(scene().selectionController().handleMousePress(drawn, {})) << int(handle);
        EXPECT_EQ(scene().selectionController().mode(), handle);
        scene().selectionController().handleMouseRelease(drawn, {});
        EXPECT_EQ(frameCorner, scene().selectionFrame(box.id)->topLeft());
    }
    // The one entry is the addition of the rectangle itself.
    EXPECT_EQ(state.undoStack().count(), 1u) << "presses without moves record nothing";
}

TEST_F(Canvas, ResizingFollowsTheHandleAndItsModifiers)
{
    struct Case {
        SelectionHandle handle;
        QPoint offset;
        Qt::KeyboardModifiers modifiers;
        QRectF expected;
    };
    // The box starts as 200 by 100 at (100, 100). Shift keeps its 2:1 shape, so a width of 300
    // gives a height of 150 and the 10 pixels down are ignored. Alt keeps the centre, so 10 pixels
    // at one corner add 20 to each side. Pulling a side past the opposite one stops at a width of
    // 1: from the right x stays at 100, from the left x follows the pointer to 350.
    const Case cases[] = {
        {BottomRight, {100, 10}, Qt::ShiftModifier, {100, 100, 300, 150}},
        {BottomRight, {10, 10}, Qt::AltModifier, {90, 90, 220, 120}},
        {Right, {-250, 0}, {}, {100, 100, 1, 100}},
        {Left, {250, 0}, {}, {350, 100, 1, 100}},
        {Top, {0, 30}, {}, {100, 130, 200, 70}},
    };
    for (const Case& c : cases) {
        DesignerObject& box = addRect({100, 100, 200, 100});
        const QPoint from = handleAt(c.handle);
        drag(from, from + c.offset, c.modifiers);
        EXPECT_EQ(box.transform.rect(), c.expected) << int(c.handle);
        EXPECT_EQ(state.undoStack().undoText(), "Resize Box");
        state.undo();
        EXPECT_EQ(box.transform.rect(), QRectF(100, 100, 200, 100));
        // The next case then starts with a single box on the canvas.
        state.removeObject(box.id);
    }
}

TEST_F(Canvas, RotationFollowsThePointerAndEndingWhereItStartedRecordsNothing)
{
    DesignerObject& box = addRect({300, 300, 200, 100});
    const size_t before = state.undoStack().count();
    const QPoint knob = handleAt(Rotation);
    // Press and release at the same point, so there is no turn to record.
    drag(knob, knob);
    EXPECT_EQ(state.undoStack().count(), before);

    // The centre of the box is (400, 350), so this point lies straight to its right, a quarter
    // turn from the knob above it. The tolerance covers the rounding to whole pixels.
    drag(knob, toView({600, 350}));
    EXPECT_NEAR(box.transform.rotation, 90, 0.5);
    EXPECT_EQ(state.undoStack().undoText(), "Rotate Box");
}

TEST_F(Canvas, ALockedObjectKeepsItsBox)
{
    DesignerObject& box = addRect({300, 300, 200, 100});
    box.locked = true;
    const QPoint corner = handleAt(BottomRight);
    drag(corner, corner + QPoint(50, 50));
    // Nudging does not pass through the handles, so the lock has to hold there as well.
    scene().selectionController().nudgeSelection(5, 0);
    EXPECT_EQ(box.transform.rect(), QRectF(300, 300, 200, 100));
}

TEST_F(Canvas, DraggingSeveralObjectsMovesThemAllInOneUndoStep)
{
    DesignerObject& first = addRect({100, 100, 100, 100}, "First");
    DesignerObject& second = addRect({400, 100, 100, 100}, "Second");
    scene().itemOf(first.id)->setSelected(true);
    scene().itemOf(second.id)->setSelected(true);
    const size_t before = state.undoStack().count();

    // Pressing inside the first box moves both by the same (30, 50).
    drag(toView({150, 150}), toView({180, 200}));
    EXPECT_EQ(first.transform.rect(), QRectF(130, 150, 100, 100));
    EXPECT_EQ(second.transform.rect(), QRectF(430, 150, 100, 100));
    ASSERT_EQ(state.undoStack().count(), before + 1);
    EXPECT_EQ(state.undoStack().undoText(), "Move First");

    state.undo();
    EXPECT_EQ(first.transform.rect(), QRectF(100, 100, 100, 100));
    EXPECT_EQ(second.transform.rect(), QRectF(400, 100, 100, 100));
    // The undo must reach the scene item too, not only the model.
    EXPECT_EQ(scene().itemOf(second.id)->pos(), QPointF(400, 100));
}

TEST_F(Canvas, AClickWithoutMovingChangesNothingAndEmptySpaceDeselects)
{
    addRect({100, 100, 100, 100});
    // Adding the box marked the document as modified, which would hide a change made by the click.
    state.setModified(false);
    const size_t before = state.undoStack().count();
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, toView({150, 150}));
    EXPECT_EQ(state.undoStack().count(), before);
    EXPECT_FALSE(state.isModified());

    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, toView({800, 600}));
    EXPECT_EQ(state.selectedObjectId(), kNoSelection);
}

TEST_F(Canvas, ObjectsOfHiddenLayersStayOffTheCanvasEvenWhenEdited)
{
    DesignerObject& box = addRect({100, 100, 100, 100});
    // The layer is changed directly, which sends no signal, so the next line announces it. The box
    // is still selected, hence the logged message about a selection without an item.
    document().root->findLayerOfObject(box.id)->visible = false;
    emit state.layerTreeChanged();
    EXPECT_TRUE(
        test::logged(QString("DesignerScene::rebuild() selection id=%1 not found in m_objectItems").arg(box.id)));
    box.transform.x = 300;
    // A change to an object that has no item must not bring one into being.
    emit state.objectMutated(box.id);
    EXPECT_EQ(scene().itemOf(box.id), nullptr);
}

TEST_F(Canvas, TheImagesOfObjectsThatLeaveTheTemplateAreFreed)
{
    // Only the ids are kept, because both objects leave the template during the test.
    const int deleted = addRect({100, 100, 100, 100}, "Deleted").id;
    const int undone = addRect({400, 100, 100, 100}, "Undone").id;
    const auto painted = [&](int id) { return waitFor([&] { return scene().objectCache().holds(id); }); };
    ASSERT_TRUE(painted(deleted) && painted(undone));

    state.removeObject(deleted);
    EXPECT_FALSE(scene().objectCache().holds(deleted));
    state.undo();
    EXPECT_TRUE(painted(deleted));

    // The removal is already taken back, so this undo reaches the newest addition, the box named
    // "Undone".
    state.undo();
    ASSERT_EQ(document().findObject(undone), nullptr);
    EXPECT_FALSE(scene().objectCache().holds(undone));
    EXPECT_TRUE(scene().objectCache().holds(deleted));
}

TEST_F(Canvas, EffectsWidenTheItemAndItsFrame)
{
    DesignerObject& box = addRect({100, 100, 200, 100});
    box.effects = {{.kind = DesignerEffectKind::Shadow, .params = {{"ox", -6}, {"oy", 10}, {"blur", 8}}}};
    emit state.objectMutated(box.id);
    // The shadow reaches -6 - 8 = -14 on the left and 100 + 10 + 8 = 118 at the bottom. With the
    // top at -2 and the right edge at 202, that makes 216 by 120. The frame is the same rectangle
    // moved by (100, 100).
    EXPECT_EQ(scene().itemOf(box.id)->boundingRect(), QRectF(-14, -2, 216, 120));
    EXPECT_EQ(*scene().selectionFrame(box.id), QRectF(86, 98, 216, 120));
}

TEST_F(Canvas, APreviewMovesTheItemsAndEndsOnItsOwn)
{
    DesignerObject& box = addRect({800, 400, 200, 100});
    document()
        .storyboard(StoryboardKind::TransitionIn)
        ->transitions.push_back(
            {.targetObjectId = box.id, .duration = 300, .kind = AnimationKind::Fly, .direction = Direction8::W});
    QSignalSpy stopped(&scene(), &DesignerScene::previewStopped);
    const QRectF atRest = scene().itemOf(box.id)->sceneBoundingRect();

    scene().startPreview(StoryboardKind::TransitionIn);
    // The wait also ends when the preview stops, so a movement that was never seen fails on the
    // next line and not through a timeout.
    ASSERT_TRUE(waitFor([&] { return scene().itemOf(box.id)->sceneBoundingRect() != atRest || !stopped.isEmpty(); }));
    EXPECT_TRUE(stopped.isEmpty()) << "the item moved while the preview ran";
    EXPECT_EQ(scene().itemOf(box.id)->pos(), QPointF(800, 400)) << "animation never moves the item's own position";
    ASSERT_TRUE(waitFor([&] { return !stopped.isEmpty(); }));
    EXPECT_EQ(scene().itemOf(box.id)->sceneBoundingRect(), atRest);
}

TEST_F(Canvas, ReplacingTheTemplateStopsThePreview)
{
    DesignerObject& box = addRect({100, 100, 200, 100});
    document()
        .storyboard(StoryboardKind::Continuous)
        ->transitions.push_back({.targetObjectId = box.id, .kind = AnimationKind::Scroll});
    scene().startPreview(StoryboardKind::Continuous);
    ASSERT_TRUE(scene().isPreviewing());
    state.replaceTemplate({});
    EXPECT_FALSE(scene().isPreviewing());
    // Leaves time for three more preview steps. A timer that still ran would now work on a
    // template that has been replaced.
    QTest::qWait(3 * DesignerScene::kPreviewIntervalMs);
}

TEST_F(Canvas, ZoomStaysWithinItsLimitsAndAHandZoomStopsTheRefit)
{
    // The argument is a percentage, as the fixture's 100 for a zoom of 1 shows: 1000 is cut to
    // 4.0, and 1 is raised to 0.1.
    canvas.zoomBy(1000);
    EXPECT_EQ(canvas.zoom(), 4.0);
    canvas.zoomBy(1);
    EXPECT_EQ(canvas.zoom(), 0.1);
    canvas.resize(800, 600);
    // Runs the event loop, so that a refit queued by the resize would show in the next check.
    QTest::qWait(1);
    EXPECT_EQ(canvas.zoom(), 0.1);
    canvas.zoomToFit();
    EXPECT_NE(canvas.zoom(), 0.1);
}

TEST(SnapEngine, SnapsToTheNearestLineWithinTheThreshold)
{
    DesignerTemplate document;
    auto other = std::make_unique<RectObject>();
    other->transform.setRect({100, 100, 100, 100});
    const int otherId = document.addObjectAsNewLayer(std::move(other))->object->id;

    QList<SnapGuide> guides;
    const QRectF moving(205, 300, 50, 50);
    // The left edge at 205 is 5 away from the other box's right edge at 200, within the threshold
    // of 8. The guide covers both boxes, from 100 to 350, and reaches 4 further at each end.
    EXPECT_EQ(SnapEngine::snap(moving.topLeft(), moving, &document, {}, guides, 8), QPointF(200, 300));
    ASSERT_EQ(guides.size(), 1);
    EXPECT_EQ(guides[0].line, QLineF(200, 96, 200, 354));
    EXPECT_FALSE(guides[0].horizontal);

    const QRectF atThreshold(208, 300, 50, 50);
    // A distance of exactly 8 no longer snaps.
    EXPECT_EQ(SnapEngine::snap(atThreshold.topLeft(), atThreshold, &document, {}, guides, 8), atThreshold.topLeft());
    // An excluded object offers no lines, and the guide left by an earlier call is cleared.
    EXPECT_EQ(SnapEngine::snap(moving.topLeft(), moving, &document, {otherId}, guides, 8), moving.topLeft());
    EXPECT_TRUE(guides.isEmpty());

    // Each coordinate goes to the nearest multiple, with the half going up. A grid of 0 leaves the
    // point as it is.
    EXPECT_EQ(SnapEngine::snapToGrid({14.9, 15}, 10), QPointF(10, 20));
    EXPECT_EQ(SnapEngine::snapToGrid({14.9, 15}, 0), QPointF(14.9, 15));
}

} // namespace
} // namespace sorvane::designer::test
