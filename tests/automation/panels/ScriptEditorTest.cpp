/*
 * Types scripts into the editor, runs them on a real ScriptEngine and reads back the output, the
 * status and the buttons. A script outlives the click that starts it, so a test either waits until
 * Run is enabled again or stops it. Output lines are compared together with their colour, which
 * sets errors apart from ordinary text. File choosers and message boxes go through scripted
 * prompts.
 */
#include "automation/panels/ScriptEditor.h"
#include "automation/panels/ScriptEditArea.h"
#include "automation/script/ScriptEngine.h"
#include "core/Files.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QDir>
#include <QLabel>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextEdit>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

class Editor : public testing::Test {
protected:
    /// Each line of the output with its colour.
    QStringList output() const
    {
        QStringList lines;
        // A line takes the colour of its first fragment. An empty block has no fragment to read,
        // so a default format stands in for it.
        for (QTextBlock block = outputView().document()->begin(); block.isValid(); block = block.next()) {
            const QTextCharFormat format =
                block.begin().atEnd() ? QTextCharFormat() : block.begin().fragment().charFormat();
            lines.append(format.foreground().color().name() + " " + block.text());
        }
        return lines;
    }

    QTextEdit& outputView() const { return *editor.findChild<QTextEdit*>(); }
    QString status() const { return editor.findChild<QLabel*>("status")->text(); }
    bool enabled(const QString& text) const { return findByText<QPushButton>(editor, text)->isEnabled(); }

    // The editor is given a pointer to the engine, so the engine is declared first and destroyed
    // last.
    ScriptEngine engine;
    ScriptEditor editor{&engine};
};

TEST_F(Editor, RunShowsTheEngineOutputAndFinishes)
{
    click(editor, "Run");
    EXPECT_THAT(output(), ElementsAre("#888888 [Warning] Script is empty."));

    editor.editArea().setPlainText("\n\nECHO <b>&\nbogus\nECHO [error] is fine\n");
    click(editor, "Run");
    EXPECT_FALSE(enabled("Run"));
    EXPECT_TRUE(enabled("Stop"));
    EXPECT_EQ(status(), "Running...");
    ASSERT_TRUE(waitFor([&] { return enabled("Run"); }));
    EXPECT_FALSE(enabled("Stop"));
    EXPECT_EQ(status(), "Done");
    const QStringList lines = output();
    // The output is not cleared between runs: the earlier warning, the start line, three results
    // and the finish line make six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[1].startsWith("#888888 --- Script started "));
    EXPECT_EQ(lines[2], "#888888 Line 1: <b>&");
    EXPECT_EQ(lines[3], "#cc6666 Line 2: [ERROR] Unknown command: 'BOGUS'");
    EXPECT_EQ(lines[4], "#888888 Line 3: [error] is fine");
    EXPECT_TRUE(lines[5].startsWith("#888888 --- Script finished "));
}

TEST_F(Editor, StopAbortsAndQuickCommandsRunBesideTheScript)
{
    // The long sleep keeps the script busy during the next clicks, and the ECHO after it must
    // never run.
    editor.editArea().setPlainText("SLEEP 60000\nECHO never");
    click(editor, "Run");
    // The quick command is carried out while the script sleeps. The engine has no compositor in
    // this test, so the command answers with an error and the script goes on.
    click(editor, "CUT");
    click(editor, "Stop");
    EXPECT_EQ(status(), "Stopped");
    EXPECT_TRUE(enabled("Run"));
    EXPECT_FALSE(engine.isRunning());
    const QStringList lines = output();
    // The first line is skipped because its ending varies; the other lines must match exactly and
    // in this order.
    EXPECT_THAT(lines.mid(1), ElementsAre("#888888 SLEEP 60000 ms", "#888888 > CUT", "#cc6666 No compositor available",
                                          "#cc6666 --- Script aborted ---"));
}

TEST_F(Editor, ScriptsAreSavedWholeOrNotAtAll)
{
    // The leading and trailing spaces and the final newline must reach the file unchanged.
    editor.editArea().setPlainText("  FADE 500\nSLEEP 100 \n");
    prompts().paths = {{"show.svscript"}};
    click(editor, "Save...");
    EXPECT_EQ(status(), "Saved");
    EXPECT_EQ(readFile("show.svscript"), "  FADE 500\nSLEEP 100 \n");

    // A directory of that name cannot be opened as a file, which forces the failure. The status
    // keeps the text of the earlier successful save.
    QDir().mkdir("taken");
    prompts().paths = {{"taken"}};
    click(editor, "Save...");
    ASSERT_EQ(prompts().messages.size(), 1);
    EXPECT_EQ(prompts().messages[0].title, "Save Failed");
    EXPECT_EQ(prompts().messages[0].text, "Could not open file for writing:\ntaken");
    EXPECT_EQ(status(), "Saved");

    editor.editArea().clear();
    // One answer for each of the two loads. The second file does not exist, and that failure must
    // leave the text already loaded in place.
    prompts().paths = {{"show.svscript"}, {"missing.svscript"}};
    click(editor, "Load...");
    EXPECT_EQ(editor.editArea().toPlainText(), "  FADE 500\nSLEEP 100 \n");
    EXPECT_EQ(status(), "Loaded");
    click(editor, "Load...");
    EXPECT_EQ(prompts().messages.back().title, "Load Failed");
    EXPECT_EQ(editor.editArea().toPlainText(), "  FADE 500\nSLEEP 100 \n");
}

TEST_F(Editor, TheGutterWidensAtTheTenthLine)
{
    ScriptEditArea& area = editor.editArea();
    const int digit = area.fontMetrics().horizontalAdvance('9');
    // Eight lines with a newline and one without make nine, so one digit is enough. The line
    // appended below is the tenth and adds the width of a second digit.
    area.setPlainText(QString("CUT\n").repeated(8) + "CUT");
    EXPECT_EQ(area.lineNumberAreaWidth(), 6 + digit);
    area.appendPlainText("CUT");
    EXPECT_EQ(area.lineNumberAreaWidth(), 6 + 2 * digit);
}

TEST_F(Editor, TheHighlighterColoursEachPartOfALine)
{
    ScriptEditArea& area = editor.editArea();
    area.setPlainText("  fade 500 \"a $X\" $Y start # cut 5");
    const QTextBlock block = area.document()->firstBlock();
    // A syntax highlighter stores its colours in the layout of the block and not in the text's own
    // format, so they are looked up there by position.
    const auto colourAt = [&](int position) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (position >= range.start && position < range.start + range.length)
                return range.format.foreground().color().name();
        }
        return QString("none");
    };
    // The pairs point at the command (2), the number (7), the string (11), the variable inside it
    // (14), a free variable (18), the word start (21) and the comment (27). A variable keeps its
    // colour within a string, but the 5 at position 33 takes that of the comment around it.
    const std::pair<int, const char*> cases[] = {
        {2, "#5599ff"},  {7, "#e8c060"},  {11, "#88cc88"}, {14, "#ff9944"},
        {18, "#ff9944"}, {21, "#cc88ff"}, {27, "#5a7055"}, {33, "#5a7055"},
    };
    for (const auto& [position, colour] : cases)
        EXPECT_EQ(colourAt(position), colour) << position;
}

} // namespace
} // namespace sorvane::test
