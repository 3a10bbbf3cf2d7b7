/*
 * Drives the editor's smaller widgets one at a time, without the main window around them. The
 * layer panel and the animation list are built over a DesignerState that the test fills first; the
 * gallery, the direction pad and the transition editor stand alone. Input comes either as
 * simulated mouse and key events or as direct calls of the slots and setters behind them. The
 * outcome is read back from row texts, signal spies and the template tree, so many expectations
 * fix the exact wording of a row.
 */
#include "EditorFixture.h"
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/editor/AnimationListView.h"
#include "designer/editor/DirectionPad8.h"
#include "designer/editor/LayersPanel.h"
#include "designer/editor/TemplateGalleryDialog.h"
#include "designer/editor/TransitionEditor.h"
#include "support/Widgets.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

namespace sorvane::designer::test {
namespace {

// Pads a one-digit row number to two characters, so that " 1" lines up with "12". The padding is
// there even when the tree has a single row.
constexpr QChar kNoBreakSpace{0x00a0};

int addText(DesignerState& state, const QString& text)
{
    auto object = std::make_unique<TextObject>();
    object->name = "Texte";
    object->text = text;
    return state.addObject(std::move(object));
}

// The rectangle is in viewport coordinates, so a click at this point has to be sent to
// tree.viewport() and not to the tree itself.
QPoint rowCentre(const QTreeWidget& tree, const QTreeWidgetItem* row)
{
    return tree.visualItemRect(row).center();
}

TEST(LayersPanel, RowsAreNumberedFromTheTopmostAndShowTheirObjects)
{
    DesignerState state;
    // Ten rectangles and two texts make twelve rows, enough to show both one-digit and two-digit
    // numbers. The object added last lies on top and is therefore row 1.
    for (int i = 0; i < 10; ++i)
        state.addObject(std::make_unique<RectObject>());
    addText(state, QString(34, 'a'));
    addText(state, QString(22, 'b'));
    LayersPanel panel(&state);
    QTreeWidget& tree = *panel.tree();
    ASSERT_EQ(tree.topLevelItemCount(), 12);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QString(kNoBreakSpace) + "1 🅳 " + QString(22, 'b'));
    // The limit for cutting is not the length that remains: 22 characters are shown whole, while
    // 34 are reduced to the first 20 and three dots. Text rows show the content, not the object's
    // name "Texte".
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QString(kNoBreakSpace) + "2 🅳 " + QString(20, 'a') + "...");
    EXPECT_EQ(tree.topLevelItem(11)->text(0), "12 ⬛ Rectangle");
}

TEST(LayersPanel, CtrlClickedRowsGroupInDrawingOrder)
{
    DesignerState state;
    const int bottom = state.addObject(std::make_unique<RectObject>());
    const int top = state.addObject(std::make_unique<EllipseObject>());
    LayersPanel panel(&state);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTreeWidget& tree = *panel.tree();
    auto* groupButton = sorvane::test::findByText<QPushButton>(panel, "🗂");

    // The lower layer first, then the upper one: clicks in the other order than the stacking.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rowCentre(tree, tree.topLevelItem(1)));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(tree, tree.topLevelItem(0)));
    ASSERT_EQ(tree.selectedItems().size(), 2);
    ASSERT_TRUE(groupButton->isEnabled());
    clickButton(groupButton);

    // Children run from the bottom up and rows from the top down, so children.back() is the layer
    // of row 0. Inside the group the bottom object must come first, or grouping would change what
    // covers what.
    const DesignerLayer& group = *state.currentTemplate()->root->children.back();
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0]->object->id, bottom);
    EXPECT_EQ(group.children[1]->object->id, top);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QString(kNoBreakSpace) + "1 📂 Groupe (2)");
    EXPECT_TRUE(sorvane::test::findByText<QPushButton>(panel, "🗃")->isEnabled());
}

TEST(LayersPanel, ForwardAndBackwardMoveTopLevelLayersOnly)
{
    DesignerState state;
    const int first = state.addObject(std::make_unique<RectObject>());
    state.addObject(std::make_unique<RectObject>());
    LayersPanel panel(&state);
    // New layers go on top, which puts the first rectangle in row 1, the last row.
    panel.tree()->setCurrentItem(panel.tree()->topLevelItem(1)); // the lower one
    panel.onMoveUp();
    EXPECT_EQ(state.currentTemplate()->root->children.back()->object->id, first);
    EXPECT_TRUE(state.isModified());
    // The moved layer is now in row 0 and is picked again by that row. Moving the topmost layer up
    // must leave it where it is.
    panel.tree()->setCurrentItem(panel.tree()->topLevelItem(0));
    panel.onMoveUp();
    EXPECT_EQ(state.currentTemplate()->root->children.back()->object->id, first);
}

TEST(TemplateGallery, FiltersCardsWithoutLosingTheChoice)
{
    TemplateGalleryDialog gallery;
    // Filtering hides cards and leaves them in the list. count() therefore stays the same, and
    // visible cards have to be counted one by one.
    const auto shown = [&] {
        int count = 0;
        for (int i = 0; i < gallery.cards()->count(); ++i)
            count += gallery.cards()->item(i)->isHidden() ? 0 : 1;
        return count;
    };
    const int all = int(premiumTemplateCatalogue().size());
    EXPECT_EQ(shown(), all);
    EXPECT_EQ(gallery.selectedEntry(), nullptr);
    EXPECT_FALSE(sorvane::test::findByText<QPushButton>(gallery, "✓  Appliquer le modèle")->isEnabled());

    gallery.cards()->item(0)->setSelected(true);
    // The entry is compared by address further down, so a filter must keep the very same choice
    // and not merely one that looks like it.
    const PremiumTemplateEntry* chosen = gallery.selectedEntry();
    ASSERT_TRUE(chosen);
    gallery.onFilterChanged("SPORT");
    const int sports = shown();
    EXPECT_GT(sports, 0);
    EXPECT_LT(sports, all);
    EXPECT_EQ(gallery.selectedEntry(), chosen);
    // A filter made of spaces alone counts as no filter.
    gallery.onFilterChanged("   ");
    EXPECT_EQ(shown(), all);

    // Changing the row is enough to filter by category. Row 0 stands for the whole catalogue, row
    // 5 for a part of it.
    gallery.categories()->setCurrentRow(5);
    EXPECT_LT(shown(), all);
    gallery.categories()->setCurrentRow(0);
    EXPECT_EQ(shown(), all);
}

TEST(TemplateGallery, ANameTooLongForItsCardIsCutShortAndGivenWholeBeside)
{
    TemplateGalleryDialog gallery;
    int cut = 0;
    for (int i = 0; i < gallery.cards()->count(); ++i) {
        const QListWidgetItem& card = *gallery.cards()->item(i);
        const QString shown = TemplateGalleryDialog::cardName(card.text());
        // cardName() shortens to a width in pixels, so the result can only be checked with a font
        // of the same family, size and weight as the one it measures with.
        QFont name("Segoe UI");
        name.setPixelSize(18);
        name.setWeight(QFont::Bold);
        EXPECT_LE(QFontMetrics(name).horizontalAdvance(shown), TemplateGalleryDialog::kCardNameWidth)
            << shown.toStdString();
        if (shown != card.text()) {
            ++cut;
            EXPECT_TRUE(shown.endsWith("…")) << shown.toStdString();
            // The tool tip is rich text, hence the escaping: an ampersand in a name appears there
            // as "&amp;".
            EXPECT_TRUE(card.toolTip().contains("<b>" + card.text().toHtmlEscaped() + "</b>")) << shown.toStdString();
        }
    }
    // Without this count the checks on shortened names could pass by not having run at all.
    EXPECT_GT(cut, 0) << "the catalogue has names longer than a card";
    EXPECT_EQ(TemplateGalleryDialog::cardName("Score"), "Score");
}

TEST(TemplateGallery, DoubleClickAcceptsAndEscapeRejects)
{
    TemplateGalleryDialog gallery;
    gallery.onItemDoubleClicked(gallery.cards()->item(1));
    EXPECT_EQ(gallery.result(), QDialog::Accepted);
    // Cards follow the order of the catalogue, and the gallery hands out a pointer into the
    // catalogue itself: card 1 gives the address of entry 1.
    EXPECT_EQ(gallery.selectedEntry(), &premiumTemplateCatalogue()[1]);

    TemplateGalleryDialog other;
    // This has to be arranged before exec(), which blocks in its own event loop until the dialog
    // is finished.
    const auto escape = whenOpened<TemplateGalleryDialog>(
        [](TemplateGalleryDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(other.exec(), QDialog::Rejected);
}

TEST(AnimationListView, GroupsTransitionsByObjectAndReportsDoubleClicks)
{
    DesignerState state;
    const int a = state.addObject(std::make_unique<RectObject>());
    const int b = state.addObject(std::make_unique<RectObject>());
    // The four positions in this list matter below: object a owns 0 and 2, object b owns 1, and 3
    // points to an id that no object has.
    state.currentTemplate()->storyboard(StoryboardKind::TransitionIn)->transitions = {
        {.targetObjectId = a, .kind = AnimationKind::Fade},
        {.targetObjectId = b, .delay = 200, .reverse = true, .kind = AnimationKind::Fly, .direction = Direction8::E},
        {.targetObjectId = a, .kind = AnimationKind::Scroll, .direction = Direction8::N},
        {.targetObjectId = 99, .kind = AnimationKind::Fade},
    };
    // Asking for a storyboard creates it when it is absent. The call is made for that effect
    // alone, and gives the view its second top-level row.
    state.currentTemplate()->storyboard(StoryboardKind::Page3);
    AnimationListView view(&state);
    view.rebuild();

    ASSERT_EQ(view.topLevelItemCount(), 2);
    const QTreeWidgetItem* storyboard = view.topLevelItem(0);
    EXPECT_EQ(storyboard->text(1), "4 transition(s)");
    EXPECT_EQ(view.topLevelItem(1)->text(0), "Page 3");
    // Three rows for four transitions: a's two share one row, and the missing object still gets a
    // row of its own.
    ASSERT_EQ(storyboard->childCount(), 3);
    const QTreeWidgetItem* first = storyboard->child(0);
    ASSERT_EQ(first->childCount(), 2);
    // The 500 ms and EaseInOut come from the transition's defaults, as the list above sets
    // neither. A delay, a direction or "rev" appears only where there is something to tell.
    EXPECT_EQ(first->child(0)->text(1), "Fade 500ms EaseInOut");
    EXPECT_EQ(first->child(1)->text(0), "#2");
    EXPECT_EQ(first->child(1)->text(1), "Scroll N ∞ ×1");
    EXPECT_EQ(storyboard->child(1)->child(0)->text(1), "Fly E +200ms 500ms EaseInOut rev");
    EXPECT_EQ(storyboard->child(2)->text(0), "<objet supprimé #99>");

    QSignalSpy transitions(&view, &AnimationListView::transitionActivated);
    QSignalSpy objects(&view, &AnimationListView::objectActivated);
    // Emitting the tree's own signal runs the view's handler without a mouse or a visible window.
    emit view.itemDoubleClicked(first->child(1), 1);
    // The second value is the position in the storyboard's whole list, here 2, and not the row
    // below the object, which would be 1.
    EXPECT_EQ(transitions.value(0), (QVariantList{0, 2}));
    EXPECT_EQ(objects.value(0), QVariantList{a});
    // A storyboard row stands for no single transition, so the count stays at 1.
    emit view.itemDoubleClicked(view.topLevelItem(0), 0);
    EXPECT_EQ(transitions.size(), 1);
}

TEST(DirectionPad, CellsMapToTheCompassAndOnlyTheLeftButtonPicks)
{
    DirectionPad8 pad;
    // At 90 by 90 the three columns and rows are 30 pixels wide. Pixel (89, 0) falls in column 2
    // of row 0, which is NE.
    pad.resize(90, 90);
    QSignalSpy changed(&pad, &DirectionPad8::directionChanged);
    QTest::mouseClick(&pad, Qt::LeftButton, {}, {89, 0});
    EXPECT_EQ(pad.direction(), Direction8::NE);
    QTest::mouseClick(&pad, Qt::RightButton, {}, {0, 89});
    EXPECT_EQ(pad.direction(), Direction8::NE);
    pad.setDirection(Direction8::NE);
    // Setting the direction that is already set emits nothing, so the one signal is that of the
    // left click.
    EXPECT_EQ(changed.size(), 1);
    // Pixels run from 0 to 89, so x = 90 is already outside. Cells are numbered row by row: W is
    // 3, and a value outside the compass lights the centre, 4.
    EXPECT_EQ(pad.cellAt({90, 10}), -1);
    EXPECT_EQ(DirectionPad8::highlightCell(Direction8::W), 3);
    EXPECT_EQ(DirectionPad8::highlightCell(Direction8(12)), 4);
}

TEST(TransitionEditor, ComposesWhatTheFormShowsAndReturnsToAdding)
{
    TransitionEditor editor;
    auto* kinds = editor.findChild<QComboBox*>();
    // Looking the kind up by its stored value keeps the test independent of the order and the
    // labels of the list.
    kinds->setCurrentIndex(kinds->findData(int(AnimationKind::Fly)));
    editor.findChild<DirectionPad8*>()->setDirection(Direction8::E);
    // The pad was set to E for Fly. Fade has no direction, so what the pad was given earlier must
    // not slip into the result.
    kinds->setCurrentIndex(kinds->findData(int(AnimationKind::Fade)));
    EXPECT_EQ(editor.composeTransition().direction, Direction8::None);

    // This differs from the EaseInOut that a transition gets when it is built without the form.
    EXPECT_EQ(editor.composeTransition().easing, EasingType::EaseOut) << "the form's own default";
    editor.loadTransition({.kind = AnimationKind::Raw});
    EXPECT_EQ(editor.composeTransition().kind, AnimationKind::Fade);

    QSignalSpy composed(&editor, &TransitionEditor::transitionComposed);
    // While an index is set, the button updates that transition, and the index travels as the
    // signal's second argument. Composing once puts the index back to -1, and the button offers to
    // add again.
    editor.setEditMode(4);
    clickButton(sorvane::test::findByText<QPushButton>(editor, "✓ Mettre à jour"));
    ASSERT_EQ(composed.size(), 1);
    EXPECT_EQ(composed[0][1].toInt(), 4);
    EXPECT_EQ(editor.editIndex(), -1);
    EXPECT_TRUE(sorvane::test::findByText<QPushButton>(editor, "+ Ajouter transition"));
}

} // namespace
} // namespace sorvane::designer::test
