/*
 * Works the template designer from the main window and checks what comes back as an input. A
 * callback handed to whenOpened() runs inside the menu or gear call that opens the designer, so
 * the checks after that call see the finished use. Dialogs take their answers from prompts(),
 * which must be filled before the click or key that asks. One test builds a template by mouse and
 * keyboard; the others call the window's slots and look at cancelling, accepting and reuse.
 */
#include "WindowFixture.h"
#include "designer/editor/DesignerCanvas.h"
#include "designer/editor/DesignerScene.h"
#include "designer/editor/DesignerWindow.h"
#include "designer/editor/HandleGeometry.h"
#include "designer/editor/LayersPanel.h"
#include "designer/editor/inspector/AnimationTab.h"
#include "designer/editor/inspector/HomeTab.h"
#include "designer/editor/inspector/InspectorPanel.h"
#include "designer/model/DesignerState.h"
#include "designer/model/Objects.h"
#include "designer/runtime/DesignerSource.h"

#include <QButtonGroup>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace sorvane {
namespace {

using designer::DesignerWindow;

const QColor kBandColor{20, 60, 200};

/// Works the designer with the mouse and the keyboard, as the operator does.
class Operator {
public:
    explicit Operator(DesignerWindow& designer) : m_designer(designer), m_canvas(*designer.canvas()) {}

    designer::DesignerState& state() { return *m_designer.state(); }
    // Looked up on each call, so the result is still right after an open has put another template
    // in place.
    designer::DesignerTemplate& document() { return *state().currentTemplate(); }

    void clickRibbon(const QString& text)
    {
        // A failed ASSERT leaves just this helper; its caller runs on.
        auto* button = test::findByText<QToolButton>(m_designer, text);
        ASSERT_TRUE(button) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickButton(QWidget& parent, const QString& text)
    {
        auto* button = test::findByText<QAbstractButton>(parent, text);
        ASSERT_TRUE(button) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void showTab(const QString& title)
    {
        QTabWidget& tabs = *m_designer.inspector()->tabs();
        for (int i = 0; i < tabs.count(); ++i) {
            if (tabs.tabText(i) == title)
                QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(i).center());
        }
    }

    QPoint toView(QPointF scenePoint) const { return m_canvas.mapFromScene(scenePoint); }

    QPoint handle(designer::SelectionHandle which) const
    {
        // Needs a selected object. The second argument of HandleGeometry is the size of a view
        // pixel in scene units: 2 at a zoom of 0.5.
        const QRectF frame = *m_canvas.designerScene()->selectionFrame(m_designer.state()->selectedObjectId());
        return toView(designer::HandleGeometry(frame, 1 / m_canvas.transform().m11()).centre(which));
    }

    void drag(QPoint from, QPoint to) { test::drag(*m_canvas.viewport(), from, to); }

    void keys(const QKeySequence& sequence)
    {
        // Keys go to the widget that has the focus, as real ones would, or to the window when none
        // has.
        QWidget* target = m_designer.focusWidget() ? m_designer.focusWidget() : &m_designer;
        QTest::keySequence(target, sequence);
    }

    void clickRow(QTreeWidget& tree, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers,
                          tree.visualItemRect(tree.topLevelItem(row)).center());
    }

private:
    DesignerWindow& m_designer;
    designer::DesignerCanvas& m_canvas;
};

void buildLowerThird(DesignerWindow& designer, const QString& file)
{
    Operator op(designer);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
    // Points from toView() hold for the zoom at which they were computed, so the canvas must have
    // scaled the page down before the first drag.
    ASSERT_TRUE(test::waitFor([&] { return designer.canvas()->zoom() < 1; }));

    op.clickRibbon("Rectangle");
    const int bandId = op.state().selectedObjectId();
    // Not used after the colour check: undo and open may replace the objects, and the later steps
    // ask document() again.
    designer::DesignerObject& band = *op.document().findObject(bandId);
    // The bound below is loose, since a drag moves in whole pixels, each more than one scene unit
    // at a zoom under 1.
    op.drag(op.toView(band.transform.rect().center()), op.toView(band.transform.rect().center() + QPointF(0, 700)));
    EXPECT_GT(band.transform.y, 750);
    const QPoint right = op.handle(designer::SelectionHandle::Right);
    // The difference of two mapped points turns a distance into pixels and cancels the scroll
    // offset: 1200 units are about 600 pixels at a zoom of 0.5.
    op.drag(right, right + op.toView({1200, 0}) - op.toView({0, 0}));
    EXPECT_GT(band.transform.w, 1400);

    op.showTab("Styles");
    test::prompts().colors = {kBandColor};
    // The colour button is found by its text, the current colour as #AARRGGBB; kBandColor, for
    // instance, would read #FF143CC8.
    op.clickButton(designer, band.style.fillColor.name(QColor::HexArgb).toUpper());
    EXPECT_EQ(band.style.fillColor, kBandColor);

    op.showTab("Anim.");
    designer::AnimationTab& animation = designer.inspector()->animationTab();
    QTest::mouseClick(animation.kindButtons()->button(int(designer::AnimationKind::Fly)), Qt::LeftButton);
    QTest::mouseClick(animation.addButton(), Qt::LeftButton);
    ASSERT_EQ(op.document().storyboard(designer::StoryboardKind::TransitionIn)->transitions.size(), 1u);

    op.clickRibbon("Texte");
    op.showTab("Accueil");
    QLineEdit& text = *designer.inspector()->homeTab().textField();
    QTest::mouseClick(&text, Qt::LeftButton);
    text.selectAll();
    QTest::keyClicks(&text, "Meteo du soir");
    QTest::keyClick(&text, Qt::Key_Return);
    // The cast relies on the text object just added still being the selected one.
    const auto& title = static_cast<designer::TextObject&>(*op.state().selectedObject());
    EXPECT_EQ(title.text, "Meteo du soir");

    QTreeWidget& layers = *designer.layersPanel()->tree();
    // The click with Ctrl adds to the selection, so the button groups both rows: the root's two
    // children become one, two again after undo and one after redo.
    op.clickRow(layers, 0);
    op.clickRow(layers, 1, Qt::ControlModifier);
    op.clickButton(*designer.layersPanel(), "🗂");
    ASSERT_EQ(op.document().root->children.size(), 1u);
    op.keys(QKeySequence::Undo);
    EXPECT_EQ(op.document().root->children.size(), 2u);
    op.keys(QKeySequence("Ctrl+Shift+Z"));
    ASSERT_EQ(op.document().root->children.size(), 1u);

    test::prompts().paths = {{file}};
    op.keys(QKeySequence::Save);
    EXPECT_FALSE(op.state().isModified());
    // Opening the file just saved checks the round trip: the group with its two children and the
    // transition must come back.
    test::prompts().paths = {{file}};
    op.keys(QKeySequence::Open);
    EXPECT_EQ(op.state().filePath(), file);
    ASSERT_EQ(op.document().root->children.size(), 1u);
    EXPECT_EQ(op.document().root->children[0]->children.size(), 2u);
    EXPECT_EQ(op.document().storyboard(designer::StoryboardKind::TransitionIn)->transitions.size(), 1u);

    op.clickButton(designer, "✓ Valider");
}

class DesignerInputTest : public test::WindowFixture {};

TEST_F(DesignerInputTest, ALowerThirdBuiltWithMouseAndKeysIsSavedReopenedAndShownOnPreview)
{
    const QString file = QDir::home().filePath("lower-third.svtmpl");
    QRectF bandBox;
    bool worked = false;
    const auto work = test::whenOpened<DesignerWindow>([&](DesignerWindow& designer) {
        buildLowerThird(designer, file);
        // The band lies inside a group by now, so it is looked for among all objects and not just
        // the root's children. Its box is copied out for the check after the designer has closed.
        for (const auto* object : designer.state()->currentTemplate()->allObjects()) {
            if (object->kind == designer::ObjectKind::Rect)
                bandBox = object->transform.rect();
        }
        worked = true;
        if (designer.isVisible()) {
            // After a failed ASSERT the designer is still open; with its modified mark cleared, it
            // can close without asking about unsaved changes.
            designer.state()->setModified(false);
            designer.close();
        }
    });
    test::trigger(window, "Add &Designer Template...");
    ASSERT_TRUE(worked);
    // An ASSERT in buildLowerThird() ends only that function, so its failures stop the test here.
    ASSERT_FALSE(testing::Test::HasFailure());

    const auto input = std::dynamic_pointer_cast<designer::DesignerSource>(production().input(1));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->info().name, "Untitled Template");
    // A point just inside the band's top right corner, as fractions of the 1920 by 1080 page: a
    // right edge of 1500 and a top of 800 give about (0.76, 0.75).
    const QPointF place(bandBox.right() / 1920 - 0.02, (bandBox.top() + 10) / 1080);
    EXPECT_TRUE(previewShows(kBandColor, place));
}

TEST_F(DesignerInputTest, TheGearReopensTheTemplateAndAcceptingChangesTheInput)
{
    const auto add = test::whenOpened<DesignerWindow>([](DesignerWindow& designer) {
        designer.onAddRectangle();
        test::click(designer, "✓ Valider");
    });
    test::trigger(window, "Add &Designer Template...");
    const auto input = std::dynamic_pointer_cast<designer::DesignerSource>(production().input(1));
    ASSERT_TRUE(input);

    size_t shownObjects = 0;
    const auto cancel = test::whenOpened<DesignerWindow>([&](DesignerWindow& designer) {
        shownObjects = designer.state()->currentTemplate()->allObjects().size();
        designer.onAddEllipse();
        // Yes answers the question that closing with unsaved changes brings; the ellipse is
        // dropped and the input keeps its one object.
        test::prompts().buttons = {QMessageBox::Yes};
        designer.onUserRequestClose();
    });
    window.onInputGearClicked(1);
    EXPECT_EQ(shownObjects, 1u);
    EXPECT_EQ(input->cloneTemplate()->allObjects().size(), 1u);

    const auto accept = test::whenOpened<DesignerWindow>([](DesignerWindow& designer) {
        designer.onAddEllipse();
        test::click(designer, "✓ Valider");
    });
    window.onInputGearClicked(1);
    // The pointer taken before both reopenings is asked again: accepting changes the input in
    // place.
    EXPECT_EQ(input->cloneTemplate()->allObjects().size(), 2u);
}

TEST_F(DesignerInputTest, TheWindowMadeAtStartOpensAgainAsNewAfterEachUse)
{
    window.prepareWindows();
    // Turns null if the window is destroyed, so the comparison below cannot match a new window at
    // the old address.
    const QPointer<DesignerWindow> made = window.findChild<DesignerWindow*>();
    ASSERT_TRUE(made) << "the program makes the designer before it is first asked for";

    const auto add = test::whenOpened<DesignerWindow>([](DesignerWindow& designer) {
        designer.onAddRectangle();
        designer.onAddEllipse();
        // The path, the clipboard and the objects are traces that the next opening must not show.
        designer.state()->setFilePath(QDir::home().filePath("kept.svtmpl"));
        designer.onCopy();
        test::click(designer, "✓ Valider");
    });
    test::trigger(window, "Add &Designer Template...");
    ASSERT_EQ(names().size(), 1);

    bool fresh = false;
    const auto cancel = test::whenOpened<DesignerWindow>([&](DesignerWindow& designer) {
        EXPECT_EQ(&designer, made.data());
        const designer::DesignerState& state = *designer.state();
        EXPECT_TRUE(state.currentTemplate()->allObjects().empty());
        EXPECT_FALSE(state.isModified());
        EXPECT_FALSE(state.undoStack().canUndo());
        EXPECT_TRUE(state.filePath().isEmpty());
        designer.onPaste();
        EXPECT_TRUE(state.currentTemplate()->allObjects().empty()) << "the last use's clipboard is gone";
        fresh = true;
        designer.onUserRequestClose();
    });
    test::trigger(window, "Add &Designer Template...");
    // Shows that the callback ran to its checks; had it not, they would have been skipped
    // unnoticed.
    EXPECT_TRUE(fresh);
    EXPECT_EQ(names().size(), 1) << "a closed designer adds nothing";
}

} // namespace
} // namespace sorvane
