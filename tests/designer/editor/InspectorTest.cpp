/*
 * Works the inspector's pages as an operator would and checks the object, the undo stack and the
 * fields against each other. Edits flow from a field into the selected object, while selections,
 * undo and moves made elsewhere flow back into the fields. Most tests guard one of these
 * directions: loading a field must not count as an edit, and an edit must not write back stale
 * values. The prompts and the style library are reached through shared access points outside the
 * fixture.
 */
#include "EditorFixture.h"
#include "designer/editor/AnimationListView.h"
#include "designer/editor/inspector/AnimationTab.h"
#include "designer/editor/inspector/DataTab.h"
#include "designer/editor/inspector/EffectsTab.h"
#include "designer/editor/inspector/FormatTab.h"
#include "designer/editor/inspector/HomeTab.h"
#include "designer/editor/inspector/InspectorPanel.h"
#include "designer/editor/inspector/StylesTab.h"
#include "designer/model/CommandFactory.h"
#include "designer/runtime/StyleLibrary.h"
#include "support/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

namespace sorvane::designer::test {
namespace {

class Inspector : public testing::Test {
protected:
    DesignerObject& add(std::unique_ptr<DesignerObject> object, const QRectF& box = {100, 100, 200, 80})
    {
        object->name = "Objet";
        object->transform.setRect(box);
        const int id = state.addObject(std::move(object));
        DesignerObject& added = *state.currentTemplate()->findObject(id);
        added.transform.setRect(box); // undo the cascade
        // The box was written straight into the object, which sends no signal, so the panel has to
        // be told to read it again.
        panel.refresh();
        return added;
    }

    DesignerObject& addRect(const QRectF& box = {100, 100, 200, 80})
    {
        return add(std::make_unique<RectObject>(), box);
    }

    QPushButton* buttonReading(const QString& text) { return sorvane::test::findByText<QPushButton>(panel, text); }

    // Stands before the panel, which is built with a pointer to it and has to be destroyed first.
    DesignerState state;
    InspectorPanel panel{&state};
};

TEST_F(Inspector, WithoutASelectionThePagesAreOffAndShowingAnObjectChangesNothing)
{
    for (int i = 0; i < panel.tabs()->count(); ++i)
        EXPECT_FALSE(panel.tabs()->widget(i)->isEnabled());
    EXPECT_FALSE(panel.emptyLabel()->isHidden());

    DesignerObject& box = addRect();
    box.effects = {{.kind = DesignerEffectKind::Opacity, .params = {{"alpha", 0.5}}}};
    box.bindings.insert("visible", "${on}");
    state.setModified(false);
    // Effects and binding were set behind the panel's back. Deselecting makes the selection below
    // a real change, which loads them into the fields.
    state.setSelectedObject(kNoSelection);
    QSignalSpy mutated(&state, &DesignerState::objectMutated);
    // Filling the fields sets their values in code, which must not be taken for edits by the
    // operator.
    const QJsonObject before = box.toJson();
    state.setSelectedObject(box.id);
    EXPECT_TRUE(mutated.isEmpty());
    EXPECT_FALSE(state.isModified());
    EXPECT_EQ(box.toJson(), before);
    EXPECT_TRUE(panel.emptyLabel()->isHidden());
    EXPECT_EQ(panel.effectsTab().opacitySlider()->value(), 50);
}

TEST_F(Inspector, TheBoxFieldsFollowDragsAndUndoSoTheNextEditKeepsThem)
{
    DesignerObject& box = addRect({10, 20, 200, 80});
    CommandFactory factory(&state);
    UndoCommand move = factory.makeMove(box.id, box.transform.rect(), {300, 400, 200, 80});
    move.redo();
    state.pushCommand(std::move(move));
    EXPECT_EQ(panel.formatTab().positionX()->value(), 300);

    // Had the position fields kept 10 and 20, this edit could have put the box back where it was
    // before the move.
    panel.formatTab().widthField()->setValue(250);
    EXPECT_EQ(box.transform.rect(), QRectF(300, 400, 250, 80));
    // A single undo brings x back from 300 to 10, so the width edit made no step of its own on top
    // of the move.
    state.undo();
    EXPECT_EQ(panel.formatTab().positionX()->value(), 10);
    panel.formatTab().widthField()->setValue(260);
    EXPECT_EQ(box.transform.rect(), QRectF(10, 20, 260, 80));
}

TEST_F(Inspector, AlignAndDockPlaceTheBoxOnTheCanvasAsOneUndoStep)
{
    struct Case {
        const char* button;
        QRectF expected;
    };
    // The canvas is 1920 by 1080. Centring gives x = (1920 - 200) / 2 = 860, and aligning to the
    // bottom y = 1080 - 80 = 1000. Docking also stretches the box along its edge: on the right x =
    // 1920 - 200 = 1720 with the full height, at the top the full width.
    const Case cases[] = {
        {"↔", {860, 500, 200, 80}},
        {"↓", {100, 1000, 200, 80}},
        {"→▬", {1720, 0, 200, 1080}},
        {"▬↑", {0, 0, 1920, 80}},
    };
    for (const Case& c : cases) {
        DesignerObject& box = addRect({100, 500, 200, 80});
        // Read after the addition, which has its own entry, so that only the click is counted.
        const size_t before = state.undoStack().count();
        clickButton(buttonReading(c.button));
        EXPECT_EQ(box.transform.rect(), c.expected) << c.button;
        EXPECT_EQ(state.undoStack().count(), before + 1);
        state.undo();
        EXPECT_EQ(box.transform.rect(), QRectF(100, 500, 200, 80));
    }
    // This box already touches the left edge, so aligning it there must leave no empty undo step.
    addRect({0, 500, 200, 80});
    const size_t before = state.undoStack().count();
    clickButton(buttonReading("←"));
    EXPECT_EQ(state.undoStack().count(), before);
}

TEST_F(Inspector, TheOrderButtonsRedrawCanvasAndLayers)
{
    DesignerObject& first = addRect();
    addRect();
    addRect();
    state.setSelectedObject(first.id);
    QSignalSpy tree(&state, &DesignerState::layerTreeChanged);
    clickButton(buttonReading("Avancer"));
    // New objects go to the end of the list, so the first one started at index 0. One step forward
    // makes it 1, and the front is index 2.
    EXPECT_EQ(state.currentTemplate()->root->children[1]->object->id, first.id);
    EXPECT_EQ(tree.size(), 1);
    clickButton(buttonReading("Premier plan"));
    EXPECT_EQ(state.currentTemplate()->root->children[2]->object->id, first.id);
    clickButton(buttonReading("Premier plan"));
    EXPECT_EQ(tree.size(), 2) << "an unchanged place announces nothing";
}

TEST_F(Inspector, FractionsOfEffectsComeBackAsTheyWereStored)
{
    DesignerObject& box = addRect();
    // These fractions are chosen for their rounding: as doubles, 0.29 * 100 and 0.57 * 100 fall
    // just below 29 and 57, so cutting off the decimals would show 28 and 56.
    box.effects = {{.kind = DesignerEffectKind::Opacity, .params = {{"alpha", 0.29}}},
                   {.kind = DesignerEffectKind::Crop, .params = {{"left", 0.57}}}};
    state.setSelectedObject(kNoSelection);
    state.setSelectedObject(box.id);
    EXPECT_EQ(panel.effectsTab().opacitySlider()->value(), 29);
    EXPECT_EQ(panel.effectsTab().cropLeftSlider()->value(), 57);

    panel.effectsTab().shadowCheck()->setChecked(true);
    // Switching on the shadow writes the list out with 7 entries. The two stored before must keep
    // their place and their exact values, and those not in use are present but disabled.
    ASSERT_EQ(box.effects.size(), 7u);
    EXPECT_DOUBLE_EQ(box.effects[0].params["alpha"].toDouble(), 0.29);
    EXPECT_DOUBLE_EQ(box.effects[1].params["left"].toDouble(), 0.57);
    EXPECT_TRUE(box.effects[1].enabled);
    const auto enabled = std::count_if(box.effects.begin(), box.effects.end(), [](auto& e) { return e.enabled; });
    EXPECT_EQ(enabled, 3) << "opacity, crop and the shadow just switched on";
}

TEST_F(Inspector, TransitionsAreLimitedPerStoryboardAndAnUpdateKeepsWhatIsNotShown)
{
    DesignerObject& box = addRect();
    AnimationTab& tab = panel.animationTab();
    // The fourth click meets the limit: it adds nothing and logs one message.
    for (int i = 0; i < 4; ++i)
        clickButton(tab.addButton());
    EXPECT_EQ(tab.transitionList()->count(), 3);
    EXPECT_EQ(tab.countLabel()->text(), "3/3");
    EXPECT_EQ(
        sorvane::test::logCount(QString("InspectorPanel: transition limit reached (3/3) for object %1").arg(box.id)),
        1);
    // Refers to the vector itself and not to an element, so it stays valid when a later addition
    // makes the vector grow.
    std::vector<Transition>& stored = state.currentTemplate()->storyboard(StoryboardKind::TransitionIn)->transitions;
    EXPECT_EQ(stored[0].kind, AnimationKind::Fade);
    // The tab does not show this value, so the update below must carry it over from the stored
    // transition instead of building a new one.
    stored[1].distance = 640;

    tab.loadTransitionForEdit(1);
    // The index counts from 0 and the label from 1.
    EXPECT_EQ(tab.addButton()->text(), "✓ Mettre à jour #2");
    tab.kindButtons()->button(int(AnimationKind::Fly))->click();
    clickButton(tab.addButton());
    EXPECT_EQ(stored[1].kind, AnimationKind::Fly);
    EXPECT_EQ(stored[1].distance, 640);
    EXPECT_EQ(tab.addButton()->text(), "+ Ajouter");
    const QTreeWidgetItem* overviewRow = tab.overview()->topLevelItem(0)->child(0)->child(1);
    EXPECT_TRUE(overviewRow->text(1).startsWith("Fly")) << "the overview follows each edit";

    // Editing ends with the object: the next click adds to the other one instead of overwriting.
    tab.loadTransitionForEdit(0);
    DesignerObject& other = addRect();
    state.setSelectedObject(other.id);
    clickButton(tab.addButton());
    // The limit holds per object: the first one has its three, and the fourth in the same
    // storyboard belongs to the other.
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].targetObjectId, box.id);
}

TEST_F(Inspector, SavedPresetsTakeAFreeName)
{
    addRect();
    StylesTab& styles = panel.stylesTab();
    // The library is one shared instance, so its size is read here and not assumed.
    const size_t builtins = StyleLibrary::instance().presets().size();
    styles.savePresetFromSelection();
    styles.savePresetFromSelection();
    const QString first = QString("Mon style %1").arg(builtins + 1);
    const QString second = QString("Mon style %1").arg(builtins + 2);
    ASSERT_TRUE(StyleLibrary::instance().find(first));
    ASSERT_TRUE(StyleLibrary::instance().find(second));
    // The number starts from the count of presets and moves on while the name is taken. With 10 at
    // first, the saves give 11 and 12; removing 11 leaves 11 presets, so 12 is tried, found taken,
    // and 13 is used. The gap is not filled.
    StyleLibrary::instance().removePreset(first);
    styles.savePresetFromSelection();
    EXPECT_TRUE(StyleLibrary::instance().find(QString("Mon style %1").arg(builtins + 3)));
    EXPECT_EQ(StyleLibrary::instance().presets().size(), builtins + 2);
}

TEST_F(Inspector, TheFillColourComesFromTheColourPrompt)
{
    DesignerObject& box = addRect();
    // The scripted prompt answers with this colour, so no dialog waits for an operator.
    sorvane::test::prompts().colors = {QColor(10, 20, 200)};
    clickButton(sorvane::test::findByText<QPushButton>(panel, box.style.fillColor.name(QColor::HexArgb).toUpper()));
    EXPECT_EQ(box.style.fillColor, QColor(10, 20, 200));
    // The button reads as alpha, red, green, blue in hexadecimal: 255, 10, 20, 200 give FF, 0A,
    // 14, C8.
    EXPECT_TRUE(sorvane::test::findByText<QPushButton>(panel, "#FF0A14C8"));
}

TEST_F(Inspector, FieldTypesAreReadFromTheirWordsAndDefaultsStayText)
{
    state.currentTemplate()->schema = {{.name = "score", .type = FieldType::Int, .defaultValue = 0}, {.name = "name"}};
    addRect();
    QTableWidget& table = *panel.dataTab().fieldTable();
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.item(0, 1)->text(), "int");
    EXPECT_EQ(table.item(0, 2)->text(), "0");
    EXPECT_EQ(table.item(1, 1)->text(), "string");

    table.item(1, 1)->setText("Boolean");
    // The typed default is stored as text even though the field is an int; the number is not
    // converted.
    table.item(0, 2)->setText("42");
    EXPECT_EQ(state.currentTemplate()->schema[1].type, FieldType::Bool);
    EXPECT_EQ(state.currentTemplate()->schema[0].defaultValue, QJsonValue("42"));

    clickButton(buttonReading("+ Ajouter"));
    // Two fields exist already, so the new one gets the number 3.
    EXPECT_EQ(state.currentTemplate()->schema.back().name, "field_3");
}

TEST_F(Inspector, TheWheelNeverChangesAValue)
{
    addRect();
    QDoubleSpinBox* x = panel.formatTab().positionX();
    // One notch upwards, sent straight to the field. A spin box left to its default handling would
    // step away from 100.
    QWheelEvent wheel({5, 5}, x->mapToGlobal(QPoint(5, 5)), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(x, &wheel);
    EXPECT_EQ(x->value(), 100);
}

} // namespace
} // namespace sorvane::designer::test
