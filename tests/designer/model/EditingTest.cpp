/*
 * Tests the document model without any window: the edits that DesignerState makes, the commands
 * from CommandFactory and the limits of UndoStack. Layers and objects draw their ids from one
 * counter, so the numbers expected here follow from the order of creation, and an extra object
 * early in a test shifts the later ones. Trees are compared as strings of layer ids, and signals
 * are written to one log whose order is checked. Some tests also edit the document directly
 * between undo and redo, to show that history moves the same layers about and does not restore old
 * copies.
 */
#include "designer/model/CommandFactory.h"
#include "designer/model/DesignerState.h"
#include "designer/model/Objects.h"
#include "support/Matchers.h"

#include <gtest/gtest.h>

#include <random>

namespace sorvane::designer {
namespace {

/// The layer ids below @p layer, such as "1 9(3 5) 7".
QString outline(const DesignerLayer& layer)
{
    QStringList parts;
    // Children are listed from the bottom layer up. A group adds its own children in brackets by
    // recursion, so a group 9 of 3 and 5 reads "9(3 5)".
    for (const auto& child : layer.children)
        parts << QString::number(child->id) + (child->isGroup() ? '(' + outline(*child) + ')' : QString());
    return parts.join(' ');
}

/// Starts with the layers 1, 3, 5 and 7, which hold the objects 2, 4, 6 and 8.
class Editing : public testing::Test {
protected:
    Editing()
    {
        // Each call takes two ids, the layer's and then the object's, which leaves 9 as the next
        // free one.
        for (int i = 0; i < 4; ++i)
            state.addObject(std::make_unique<RectObject>());
    }

    DesignerTemplate& document() { return *state.currentTemplate(); }
    QString tree() { return outline(*document().root); }

    // Called after a test has prepared its document, so that the signals of the preparation stay
    // out of the log.
    void recordSignals()
    {
        const auto record = [this](auto signal, const char* name) {
            // The slot takes no arguments, which lets one helper serve signals with different
            // parameters.
            QObject::connect(&state, signal, [this, name] { heard << name; });
        };
        record(&DesignerState::templateReplaced, "template");
        record(&DesignerState::modifiedChanged, "modified");
        record(&DesignerState::filePathChanged, "path");
        record(&DesignerState::selectionChanged, "selection");
        record(&DesignerState::layerTreeChanged, "tree");
        record(&DesignerState::objectMutated, "object");
        record(&DesignerState::undoStackChanged, "history");
    }

    // Empties the log as it reads it, so each check covers what came after the previous one.
    QString takeSignals() { return std::exchange(heard, {}).join(' '); }

    // Declared before the state and so destroyed after it: anything that the state still reports
    // while it is torn down finds the log alive.
    QStringList heard;
    DesignerState state;
};

TEST_F(Editing, AGroupTakesThePlaceOfItsLowestMemberAndKeepsTheCallersOrder)
{
    // The repeated 5 is taken once. Layer 3 was at index 1, and the group goes there with its
    // members as the caller listed them, 5 below 3.
    EXPECT_EQ(state.groupLayers({5, 3, 5}), 9);
    EXPECT_EQ(tree(), "1 9(5 3) 7");
    EXPECT_EQ(document().findLayer(9)->name, "Groupe");
    EXPECT_EQ(state.undoStack().undoText(), "Group 3 layers");

    // Members may have different parents. Layer 3 comes out of group 9 and layer 1 from the root,
    // and the new group lands inside 9, where 3 was.
    EXPECT_EQ(state.groupLayers({3, 1}), 10);
    EXPECT_EQ(tree(), "9(5 10(3 1)) 7");
    EXPECT_TRUE(state.ungroupLayer(9));
    EXPECT_EQ(tree(), "5 10(3 1) 7");
}

TEST_F(Editing, RefusalsChangeAndAnnounceNothing)
{
    state.groupLayers({3, 5});
    // The whole document is compared as JSON, so a refusal that changes anything saved would show.
    const QJsonObject before = document().toJson();
    recordSignals();

    // One bad id refuses the whole request. Here 99 is unknown, 2 belongs to an object and not to
    // a layer, and 9 together with 3 would put a group beside its own member, in either order.
    for (const std::vector<int>& ids : {std::vector<int>{}, {0}, {1, 99}, {1, 2}, {9, 3}, {3, 9}})
        EXPECT_EQ(state.groupLayers(ids), 0) << testing::PrintToString(ids);
    // Layer 1 exists but is no group.
    for (const int id : {0, 1, 99})
        EXPECT_FALSE(state.ungroupLayer(id)) << id;
    EXPECT_EQ(state.addObject(nullptr), -1);
    state.removeObject(99);
    state.redo();

    EXPECT_TRUE(document().toJson() == before);
    EXPECT_EQ(takeSignals(), "");
}

TEST_F(Editing, AHiddenLayerHidesItsSubtreeButAHiddenObjectIsStillListed)
{
    // Group 9 hides the objects 4 and 6 below it. Object 8 is hidden by its own flag, which
    // visibleObjects() does not look at.
    document().findLayer(state.groupLayers({3, 5}))->visible = false;
    document().findObject(8)->visible = false;
    EXPECT_THAT(document().visibleObjects(), testing::ElementsAre(document().findObject(2), document().findObject(8)));
    EXPECT_EQ(document().allObjects().size(), 4u);
}

TEST_F(Editing, NewObjectsCascadeAndStayOnTheCanvas)
{
    EXPECT_EQ(document().findObject(2)->transform.x, 100);
    // Object 6 is the third one: two steps of 30 down from 100 give 160.
    EXPECT_EQ(document().findObject(6)->transform.y, 160);

    auto wide = std::make_unique<RectObject>();
    // From y = 900 a height of 400 would run past a canvas of 1080, so the object is brought up to
    // 640 and ends at 1040. Its width of 2000 fits nowhere, and x settles at 20 rather than below
    // zero.
    wide->transform.setRect({0, 900, 2000, 400});
    state.addObject(std::move(wide));
    EXPECT_TRUE(state.selectedObject()->transform.rect() == QRectF(20, 640, 2000, 400));
}

TEST_F(Editing, UndoingAGroupKeepsEditsMadeSince)
{
    state.groupLayers({3, 7});
    // These edits go straight to the document and leave no undo step, so undo() below still meets
    // the grouping first.
    document().findObject(4)->name = "edited";
    document().findLayer(9)->name = "renamed";
    document().storyboard(StoryboardKind::Continuous);

    state.undo();
    EXPECT_EQ(tree(), "1 3 5 7");
    state.redo();
    EXPECT_EQ(tree(), "1 9(3 7) 5");
    // The group is out of the tree after the undo, yet its layer is kept, new name included, for
    // the redo.
    EXPECT_EQ(document().findLayer(9)->name, "renamed");
    EXPECT_EQ(document().findObject(4)->name, "edited");
    EXPECT_TRUE(document().findStoryboard(StoryboardKind::Continuous));
}

TEST_F(Editing, UndoingAnUngroupBringsBackTheGroupsOwnObject)
{
    // Layer 1 now has an object of its own and a child as well. Ungrouping frees the child, but
    // object 2 has no place left and goes away with its selection.
    document().findLayer(1)->addChild(document().takeLayer(3));
    state.setSelectedObject(2);
    ASSERT_TRUE(state.ungroupLayer(1));
    EXPECT_EQ(state.selectedObjectId(), -1);
    document().findObject(4)->name = "edited";

    state.undo();
    EXPECT_EQ(tree(), "1(3) 5 7");
    EXPECT_TRUE(document().findObject(2));
    EXPECT_EQ(document().findObject(4)->name, "edited");
}

TEST_F(Editing, ALayerComesBackAsAndWhereItLeft)
{
    document().findObject(8)->name = "edited";
    // Moves layer 7 from the top to the bottom without an undo step. The undo that follows has to
    // find it by what it is, not by where it was added, and the redo returns it to index 0.
    document().root->moveChild(3, 0);
    state.undo();
    EXPECT_EQ(tree(), "1 3 5");
    state.redo();
    EXPECT_EQ(tree(), "7 1 3 5");
    EXPECT_EQ(document().findObject(8)->name, "edited");

    state.groupLayers({1, 3});
    // Layer 1 sits inside group 9 here, so the undo must restore the parent as well as the
    // position.
    state.removeObject(2);
    state.undo();
    EXPECT_EQ(tree(), "7 9(1 3) 5");
    document().findObject(2)->name = "edited too";
    // A second round shows that the same object comes back, and not a copy made at the first
    // deletion.
    state.redo();
    state.undo();
    EXPECT_EQ(document().findObject(2)->name, "edited too");
}

TEST_F(Editing, AnyHistoryUnwindsAndReplaysExactly)
{
    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Ids run from 1 to nextId, so some belong to objects or to nothing, and refusals are part of
    // the mix.
    const auto anyId = [&] { return 1 + int(random() % unsigned(document().nextId)); };
    QStringList history{tree()};
    // 150 outlines mean 149 steps. With the four from the fixture that stays below the 200 that
    // the stack keeps, so the oldest is not dropped.
    while (history.size() < 150) {
        const size_t steps = state.undoStack().count();
        switch (random() % 6) {
        case 0:
            state.addObject(std::make_unique<TextObject>());
            break;
        case 1:
            state.removeObject(anyId());
            break;
        case 2:
            state.ungroupLayer(anyId());
            break;
        default:
            state.groupLayers({anyId(), anyId(), anyId()});
        }
        // A refused edit pushes nothing and must not add an outline, or outlines and steps would
        // no longer match one to one.
        if (state.undoStack().count() > steps)
            history << tree();
    }
    // The last outline is the present tree, so the first undo leads to the one before it.
    for (qsizetype i = history.size() - 2; i >= 0; --i) {
        state.undo();
        ASSERT_EQ(tree(), history[i]);
    }
    for (qsizetype i = 1; i < history.size(); ++i) {
        state.redo();
        ASSERT_EQ(tree(), history[i]);
    }
}

TEST_F(Editing, SignalsComeInTheOrderThatViewsRelyOn)
{
    // Gives newDocument() a path to clear; its signal comes last.
    state.setFilePath("a.svtmpl");
    recordSignals();
    state.newDocument();
    EXPECT_EQ(takeSignals(), "template tree selection modified history path");
    EXPECT_FALSE(state.isModified() || state.undoStack().canUndo());

    const int id = state.addObject(std::make_unique<RectObject>());
    // "modified" is heard because the document was clean. The removal after it finds the flag
    // already set and stays silent about it.
    EXPECT_EQ(takeSignals(), "modified selection tree history");
    state.removeObject(id);
    EXPECT_EQ(takeSignals(), "selection tree history");
    state.setModified(false);
    state.undo();
    // The first "modified" comes from setModified(false), the second from the undo, which sets the
    // flag again.
    EXPECT_EQ(takeSignals(), "modified modified tree history");
}

TEST_F(Editing, WhatLeavesTheDocumentOutlivesTheSignalsAboutIt)
{
    struct Watched : RectObject {
        // Destruction is written to the same log as the signals, which is what lets their order be
        // compared. The pointer must be set before the object can be destroyed.
        ~Watched() override { *log << "destroyed"; }
        QStringList* log = nullptr;
    };
    const auto addWatched = [&] {
        auto object = std::make_unique<Watched>();
        object->log = &heard;
        return state.addObject(std::move(object));
    };
    recordSignals();
    state.removeObject(addWatched());
    // The removed object lives on in the undo history.
    EXPECT_FALSE(heard.contains("destroyed"));

    addWatched();
    state.replaceTemplate(nullptr);
    // Replacing the template lets go of the objects, but not before the last signal has been sent.
    EXPECT_EQ(heard.last(), "destroyed");
}

TEST_F(Editing, GeometryCommandsApplyOnlyWhenRun)
{
    Transform& transform = document().findObject(2)->transform;
    const Transform before = transform;
    // Locked, so the nudge below passes over object 4, as it does over the unknown 99, and moves
    // object 2 alone.
    document().findObject(4)->locked = true;
    const CommandFactory factory(&state);
    recordSignals();

    const std::tuple<UndoCommand, const char*, QRectF, double> cases[] = {
        {factory.makeMove(2, before.rect(), {1, 2, 3, 4}), "Move Rectangle", {1, 2, 3, 4}, 0},
        {factory.makeResize(2, before.rect(), {5, 6, 7, 8}), "Resize Rectangle", {5, 6, 7, 8}, 0},
        {factory.makeRotate(2, 0, 30), "Rotate Rectangle", before.rect(), 30},
        {factory.makeNudge({4, 2, 99}, -1, 0), "Nudge (-1, 0)", {99, 100, 400, 200}, 0},
    };
    for (const auto& [command, text, rect, rotation] : cases) {
        EXPECT_EQ(command.text, text);
        // All four commands exist by now, and each is undone before the next runs, so the
        // transform must be back at its start here.
        EXPECT_TRUE(transform == before) << text;
        command.redo();
        EXPECT_EQ(takeSignals(), "object");
        EXPECT_TRUE(transform.rect() == rect && transform.rotation == rotation) << text;
        command.undo();
        takeSignals();
    }

    EXPECT_TRUE(factory.makeNudge({4, 99}, 1, 1).isEmpty());
    EXPECT_TRUE(factory.makeDelete(99).isEmpty());
    const UndoCommand deletion = factory.makeDelete(2);
    deletion.redo();
    deletion.undo();
    // The undo of this command brings back a layer with the new id 9 on top, whereas the undo of
    // removeObject() restores the old layer in its old place.
    EXPECT_EQ(tree(), "3 5 7 9");
}

TEST(UndoStack, DropsWhatCouldBeRedoneAndThenTheOldest)
{
    UndoStack stack;
    // Pushes 201 steps, "0" to "200". The limit of 200 drops "0", so "1" is the first to be redone
    // once all are undone.
    for (int i = 0; i <= 200; ++i)
        stack.push({QString::number(i), {}, {}});
    EXPECT_EQ(stack.count(), 200u);
    while (stack.canUndo())
        stack.undo();
    EXPECT_EQ(stack.redoText(), "1");

    stack.redo();
    // One step is done at this point. The push discards "2" to "200" and leaves "1" and "new".
    stack.push({"new", {}, {}});
    EXPECT_EQ(stack.count(), 2u);
    EXPECT_FALSE(stack.canRedo());
}

} // namespace
} // namespace sorvane::designer
