/*
 * Runs the whole designer window: it is shown, takes focus, receives keys, and saves and opens
 * real files below the home directory. Tests queue the paths and answers in prompts() before the
 * action that asks for them, since the question comes up in the middle of that call. Results are
 * checked in the window's labels, in the state behind it, in signals and in the files written.
 * Most tests share a fixture that waits for the window to be active, without which focus and
 * shortcuts would not work.
 */
#include "EditorFixture.h"
#include "designer/editor/DesignerWindow.h"
#include "designer/editor/inspector/FormatTab.h"
#include "designer/editor/inspector/HomeTab.h"
#include "designer/editor/inspector/InspectorPanel.h"
#include "designer/model/TemplateFile.h"
#include "support/Desktop.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace sorvane::designer::test {
namespace {

using sorvane::test::prompts;

class Window : public testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Clearing the flag first means there is no unsaved work left to ask about when the window
    // closes.
    void TearDown() override
    {
        window.state()->setModified(false);
        window.close();
    }

    DesignerState& state() { return *window.state(); }
    DesignerTemplate& document() { return *state().currentTemplate(); }

    // Sends the keys where a user's typing would go: to the focused widget, or to the window if
    // nothing has focus. A test must therefore set the focus it needs before calling this.
    void press(const QKeySequence& keys)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keySequence(target, keys);
    }

    QString path(const QString& name) const { return QDir::home().filePath(name); }

    DesignerWindow window;
};

TEST_F(Window, EveryRibbonButtonIsInViewOnALaptopScreenAndNoneIsSqueezed)
{
    // The second width is the narrowest that the window allows, where squeezing and overlaps would
    // show first.
    for (const int width : {1366, window.minimumWidth()}) {
        window.resize(width, window.height());
        // A shown window takes its new size once the display has made the change.
        ASSERT_TRUE(waitFor([&] { return window.width() == width; }));
        // Lets pending layout work run, so that the positions read next belong to the new width.
        QApplication::processEvents();
        const QList<QToolButton*> buttons = window.findChildren<QToolButton*>("ribbonBtn");
        // Fixes the number of buttons, so that a button lost or renamed does not go unnoticed by
        // the loop.
        ASSERT_EQ(buttons.size(), 18);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const QToolButton& button = *buttons[i];
            // Positions are taken in the window's coordinates, because two buttons with different
            // parents could not be compared in their own.
            const QRect place(button.mapTo(&window, QPoint()), button.size());
            EXPECT_GE(place.width(), button.minimumSizeHint().width()) << button.text().toStdString();
            // Being in full view is required at 1366 only. At the minimum width the checks are
            // limited to size and overlap.
            if (width == 1366) {
                EXPECT_EQ(button.visibleRegion().boundingRect().width(), button.width()) << button.text().toStdString();
            }
            // Looks back at earlier buttons only, which compares each pair once and keeps a button
            // from being compared with itself.
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(place.intersects({buttons[j]->mapTo(&window, QPoint()), buttons[j]->size()}))
                    << button.text().toStdString() << " on " << buttons[j]->text().toStdString();
        }
    }
}

TEST(SmallScreen, TheWindowOpensWithItsStatusLineAndTitleBarOnA768LineScreen)
{
    // height() leaves out the frame that the system draws, so the title bar is added by hand. On
    // 768 lines the window itself may take at most 738.
    constexpr int kTitleBar = 30;
    // The screen has to be small before the window is built, so that the window picks its opening
    // size for it.
    const sorvane::test::SmallScreen screen({1366, 768});
    DesignerWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LE(window.height() + kTitleBar, 768);
    EXPECT_LE(window.minimumHeight() + kTitleBar, 768);
    EXPECT_LE(window.minimumSizeHint().height() + kTitleBar, 768);
    const auto* status = window.findChild<QFrame*>("statusBar");
    ASSERT_NE(status, nullptr);
    // Maps the lower edge of the status line into the window. A greater value than the window's
    // height would mean that the line is cut off.
    EXPECT_LE(status->mapTo(&window, QPoint(0, status->height())).y(), window.height());
}

TEST_F(Window, TitleAndStatusFollowTheDocument)
{
    EXPECT_EQ(window.windowTitle(), "Sorvane Designer — Untitled Template");
    EXPECT_EQ(window.undoRedoLabel()->text(), "Undo – / Redo –");
    window.onAddRectangle();
    EXPECT_EQ(window.windowTitle(), "Sorvane Designer — Untitled Template *");
    EXPECT_EQ(window.undoRedoLabel()->text(), "Undo ✓ / Redo –");
    EXPECT_EQ(window.objectCountLabel()->text(), "1 objet");
    // One step back moves the mark from Undo to Redo, as the rectangle was the sole step.
    window.onUndo();
    EXPECT_EQ(window.undoRedoLabel()->text(), "Undo – / Redo ✓");

    // The extension is recognised in capitals too: the path is kept as given, and no second
    // ".svtmpl" is added.
    prompts().paths = {{path("card.SVTMPL")}};
    window.onSaveAs();
    EXPECT_EQ(state().filePath(), path("card.SVTMPL"));
    EXPECT_EQ(window.windowTitle(), "Sorvane Designer — card.SVTMPL");
    EXPECT_EQ(window.modifiedLabel()->text(), "✓ Enregistré");
}

TEST_F(Window, SaveAsAsksBeforeTheAddedExtensionReplacesAFile)
{
    DesignerTemplate other;
    other.setName("Ancien");
    // The file in the way holds a name and no object, while the window's document has one text.
    // That tells later which of the two is on disk.
    ASSERT_TRUE(saveTemplateFile(other, path("news.svtmpl")));
    window.onAddText();

    // The path is given without an extension. It becomes "news.svtmpl" only afterwards, so the
    // question about replacing that file has to come from the window.
    prompts().paths = {{path("news")}};
    prompts().buttons = {QMessageBox::No};
    window.onSaveAs();
    ASSERT_EQ(prompts().messages.size(), 1u);
    DesignerTemplate kept;
    ASSERT_TRUE(loadTemplateFile(kept, path("news.svtmpl")));
    EXPECT_EQ(kept.meta.name, "Ancien");
    // A refusal leaves the document without a path as well as the file untouched.
    EXPECT_TRUE(state().filePath().isEmpty());

    prompts().paths = {{path("news")}};
    prompts().buttons = {QMessageBox::Yes};
    window.onSaveAs();
    EXPECT_EQ(state().filePath(), path("news.svtmpl"));
    ASSERT_TRUE(loadTemplateFile(kept, path("news.svtmpl")));
    EXPECT_EQ(kept.allObjects().size(), 1u);
}

TEST_F(Window, OpeningOverUnsavedWorkAsksFirst)
{
    ASSERT_TRUE(saveTemplateFile(DesignerTemplate(), path("empty.svtmpl")));
    window.onAddText();
    prompts().buttons = {QMessageBox::No};
    // The path is queued although the answer is No. The question comes before the choice of a
    // file, so the path is still waiting when the second onOpen() needs it.
    prompts().paths = {{path("empty.svtmpl")}};
    window.onOpen();
    EXPECT_EQ(document().allObjects().size(), 1u);

    prompts().buttons = {QMessageBox::Yes};
    window.onOpen();
    EXPECT_TRUE(document().allObjects().empty());
    EXPECT_EQ(state().filePath(), path("empty.svtmpl"));
}

TEST_F(Window, TextStillBeingTypedIsSaved)
{
    window.onAddText();
    QLineEdit* text = window.inspector()->homeTab().textField();
    text->setFocus();
    // With the whole text selected, the typed word replaces the default one instead of being added
    // to it.
    text->selectAll();
    QTest::keyClicks(text, "Bonsoir");
    prompts().paths = {{path("typed.svtmpl")}};
    // Nothing has ended the typing at this point: no Return was pressed and the focus is still in
    // the field. Saving has to pick up the text all the same.
    press(QKeySequence("Ctrl+Shift+S"));

    DesignerTemplate saved;
    ASSERT_TRUE(loadTemplateFile(saved, path("typed.svtmpl")));
    ASSERT_EQ(saved.allObjects().size(), 1u);
    // The cast holds because the one object in the file is the text added above.
    EXPECT_EQ(static_cast<TextualObject*>(saved.allObjects()[0])->text, "Bonsoir");
}

TEST_F(Window, ClosingAsksAboutUnsavedWorkAndReportsOnce)
{
    QSignalSpy closed(&window, &DesignerWindow::editorClosed);
    QSignalSpy accepted(&window, &DesignerWindow::templateAccepted);
    window.onAddRectangle();
    prompts().buttons = {QMessageBox::No};
    window.onUserRequestClose();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(closed.isEmpty());

    // Escape neither closes the window nor asks: the count of messages at the end still includes
    // just the question from the first attempt.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());

    clickButton(sorvane::test::findByText<QPushButton>(window, "✓ Valider"));
    EXPECT_EQ(accepted.size(), 1);
    ASSERT_EQ(closed.size(), 1);
    // The signal's argument tells whether the template was accepted.
    EXPECT_TRUE(closed[0][0].toBool());
    EXPECT_FALSE(window.isVisible());
    // Closing a window that is already hidden must not report a second time.
    window.close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(prompts().messages.size(), 1u) << "accepting asks nothing";
}

TEST_F(Window, TheRenderingHoldsTheTemplateAlone)
{
    auto object = std::make_unique<RectObject>();
    object->style.fillColor = Qt::red;
    // Square corners keep the fill out to the edge, and plain red gives an exact colour to
    // compare.
    object->style.cornerRadius = 0;
    object->transform.setRect({300, 300, 100, 100});
    state().addObject(std::move(object));
    const QImage image = window.renderSceneImage();
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(image.pixelColor(1000, 800).alpha(), 0) << "no checkerboard";
    // The place is read back from the document, because adding an object may move it from the
    // rectangle it came with.
    EXPECT_EQ(image.pixelColor(document().allObjects()[0]->transform.rect().center().toPoint()), QColor(Qt::red));
    // A new object is selected at once, so the canvas has a frame to draw around it. Three pixels
    // outside the corner the image must still be transparent.
    const QRect frameLine = document().allObjects()[0]->transform.rect().adjusted(-3, -3, 3, 3).toRect();
    EXPECT_EQ(image.pixelColor(frameLine.topLeft()).alpha(), 0) << "no selection frame";
}

TEST_F(Window, DeleteAndDuplicateHaveKeysOfTheirOwn)
{
    window.onAddRectangle();
    // Puts the focus on the canvas, so that the keys act on objects and not on an inspector field.
    window.canvas()->setFocus();
    press(QKeySequence("Ctrl+D"));
    EXPECT_EQ(document().allObjects().size(), 2u);
    press(QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(document().allObjects().size(), 1u);

    const DesignerObject& box = *document().allObjects()[0];
    // The deletion may have left nothing selected, so the remaining object is selected by hand
    // before the arrows are tried.
    state().setSelectedObject(box.id);
    const double x = box.transform.x;
    press(QKeySequence(Qt::Key_Left));
    press(QKeySequence(Qt::SHIFT | Qt::Key_Left));
    // A plain arrow moves by 1 and one with Shift by 10, so x falls by 11.
    EXPECT_EQ(box.transform.x, x - 11);
}

TEST_F(Window, KeysGoToAFocusedFieldRatherThanTheObject)
{
    window.onAddRectangle();
    const DesignerObject& box = *document().allObjects()[0];
    QDoubleSpinBox* field = window.inspector()->formatTab().positionY();
    const double y = box.transform.y;
    field->setFocus();
    press(QKeySequence(Qt::Key_Up));
    // In a spin box Up raises the number, and a greater y lies further down on the canvas.
    EXPECT_EQ(field->value(), y + 1);
    EXPECT_EQ(box.transform.y, y + 1) << "the field's step, written by its commit";
    // The one step is the adding of the rectangle.
    EXPECT_EQ(state().undoStack().count(), 1u) << "no nudge was recorded";

    window.onAddText();
    QLineEdit* text = window.inspector()->homeTab().textField();
    text->setFocus();
    text->setText("Bonsoir");
    press(QKeySequence(Qt::Key_Backspace));
    press(QKeySequence(Qt::Key_Left));
    // setText() leaves the cursor after the 7th letter. Backspace takes it to 6 and Left to 5. Had
    // the keys reached the canvas, an object could have been deleted, which the count of 2 rules
    // out.
    EXPECT_EQ(text->text(), "Bonsoi");
    EXPECT_EQ(text->cursorPosition(), 5);
    EXPECT_EQ(document().allObjects().size(), 2u);
}

TEST_F(Window, PastedObjectsGetNewIdsAndAShift)
{
    window.onAddEllipse();
    // The reference stays good through both pastes, as objects live on the heap and the list below
    // holds pointers to them.
    const DesignerObject& original = *document().allObjects()[0];
    window.onCopy();
    window.onPaste();
    window.onPaste();
    const std::vector<DesignerObject*> objects = document().allObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_NE(objects[1]->id, original.id);
    EXPECT_NE(objects[2]->id, objects[1]->id);
    EXPECT_EQ(objects[1]->name, original.name);
    // The shift is expected to be about 20, with one unit left as a margin.
    EXPECT_GT(objects[1]->transform.x, original.transform.x + 20 - 1);
}

} // namespace
} // namespace sorvane::designer::test
