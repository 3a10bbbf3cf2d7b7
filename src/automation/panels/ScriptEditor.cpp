/*
 * Connects a script text area, a row of one-shot commands and an output log to the script engine.
 * Run passes the whole text to the engine, whose lines and end of script come back as signals;
 * quick commands bypass that path and get their result as a return value. Both write to the same
 * log. The Run and Stop buttons are kept opposite to each other, and the status label shows the
 * last thing that happened.
 */
#include "automation/panels/ScriptEditor.h"

#include "automation/panels/ScriptEditArea.h"
#include "automation/panels/ScriptSyntaxHighlighter.h"
#include "automation/script/ScriptEngine.h"
#include "core/Files.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTextEdit>
#include <QTime>

namespace sorvane {
namespace {

constexpr int kButtonWidth = 70;
constexpr int kQuickButtonHeight = 22;
const QString kFilter = "Sorvane Script (*.svscript);;All Files (*)";
const QString kNormalColor = "#888888";
const QString kErrorColor = "#cc6666";

struct QuickCommand {
    const char* label;
    const char* command;
};

// The label is what the button shows and the command is what the engine gets; they differ for
// RECORD START, which needs a file name.
constexpr QuickCommand kQuickCommands[] = {
    {"CUT", "CUT"},
    {"FADE 500", "FADE 500"},
    {"FADE 1000", "FADE 1000"},
    {"WIPE 500", "WIPE 500"},
    {"INPUT 1", "INPUT 1"},
    {"INPUT 2", "INPUT 2"},
    {"STREAM START", "STREAM START"},
    {"STREAM STOP", "STREAM STOP"},
    {"RECORD START", "RECORD START recording.mkv"},
    {"RECORD STOP", "RECORD STOP"},
};

// Shown while the editor is empty and not part of its text, so pressing Run with this on screen
// reports an empty script.
const QString kPlaceholder = "# Sorvane Script\n"
                             "# Commands: CUT, FADE [ms], WIPE [ms], INPUT <n>, STREAM START/STOP,\n"
                             "#           RECORD START/STOP, AUDIO <id> VOLUME/MUTE/UNMUTE, SLEEP <ms>,\n"
                             "#           SET <var> <value>, ECHO <text>\n"
                             "\n"
                             "FADE 500\n"
                             "SLEEP 3000\n"
                             "FADE 500\n";

// The role is a dynamic property that style sheet rules can select on; null leaves the button
// without one. Returns the same button so that calls can be nested in a layout.
QPushButton* fixedWidth(QPushButton* button, int width, const char* role = nullptr)
{
    button->setFixedWidth(width);
    if (role)
        button->setProperty("role", role);
    return button;
}

QString now()
{
    return QTime::currentTime().toString("hh:mm:ss");
}

} // namespace

ScriptEditor::ScriptEditor(ScriptEngine* engine, QWidget* parent) : QDialog(parent), m_engine(engine)
{
    setWindowTitle("Script Editor — Sorvane Automation");
    setMinimumSize(800, 560);
    resize(900, 620);
    setModal(false);
    buildUi();
    // Without an engine there is nothing to listen to, and the handlers that use it test the
    // pointer again.
    if (m_engine) {
        connect(m_engine, &ScriptEngine::outputLine, this, &ScriptEditor::onOutputLine);
        connect(m_engine, &ScriptEngine::scriptFinished, this, &ScriptEditor::onScriptFinished);
    }
}

void ScriptEditor::buildUi()
{
    setStyleSheet(theme::styleSheet("script-editor"));
    m_run = fixedWidth(button("Run", this, &ScriptEditor::onRun), kButtonWidth, "run");
    m_stop = fixedWidth(button("Stop", this, &ScriptEditor::onStop), kButtonWidth, "stop");
    // Nothing runs yet; setRunning() switches the pair from here on.
    m_stop->setEnabled(false);
    m_status = plainLabel("Ready");
    m_status->setObjectName("status");

    m_editor = new ScriptEditArea;
    // No pointer is kept: the document is the highlighter's parent and deletes it.
    new ScriptSyntaxHighlighter(m_editor->document());
    m_editor->setPlaceholderText(kPlaceholder);

    m_output = new QTextEdit;
    m_output->setReadOnly(true);
    m_output->setPlaceholderText("Script output will appear here...");

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(group("Script", column({m_editor}, {.margins = Margins(2, 10, 2, 2)})));
    QPushButton* clear = fixedWidth(button("Clear Output", this, &ScriptEditor::onClearOutput), 100);
    splitter->addWidget(
        group("Output", column({m_output, row({stretch(), clear})}, {.margins = Margins(2, 10, 2, 2)})));
    splitter->setSizes({340, 180});

    QLabel* tip =
        plainLabel("Tip: Use SLEEP to add delays between commands. Variables: SET MYVAR 500  then  FADE $MYVAR");
    tip->setObjectName("tip");
    QPushButton* close = fixedWidth(button("Close", this, &QDialog::accept), kButtonWidth);

    setLayout(column(
        {
            row({m_run, m_stop, gap(8), fixedWidth(button("Save...", this, &ScriptEditor::onSave), kButtonWidth),
                 fixedWidth(button("Load...", this, &ScriptEditor::onLoad), kButtonWidth), stretch(), m_status},
                {.spacing = 4}),
            group("Quick Commands", quickCommands()),
            grow(splitter),
            row({grow(tip), close}),
        },
        {.spacing = 6, .margins = Margins(8)}));
    m_editor->setFocus();
}

// Builds one button for each table entry. The layout has no parent yet; the group that receives it
// in buildUi() takes it over.
QLayout* ScriptEditor::quickCommands()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(4, 8, 4, 4);
    layout->setSpacing(4);
    for (const auto& [label, command] : kQuickCommands) {
        // The lambda keeps its own QString, so it does not depend on the loop variables when the
        // click comes.
        QPushButton* quick = button(label, this, [this, command = QString(command)] { onQuickCommand(command); });
        quick->setFixedHeight(kQuickButtonHeight);
        quick->setProperty("role", "quick");
        layout->addWidget(quick);
    }
    layout->addStretch();
    return layout;
}

// The log takes HTML, so the text is escaped first: "a<b" is shown as typed instead of being read
// as a tag. Both values go into one arg() call, so a "%1" inside the text is not replaced.
void ScriptEditor::appendOutput(const QString& text, bool isError)
{
    m_output->append(
        QString("<span style=\"color:%1;\">%2</span>").arg(isError ? kErrorColor : kNormalColor, text.toHtmlEscaped()));
    // Keeps the newest line in view, even if the operator had scrolled up.
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

// The state, "good" or "bad" here, goes to the label as a style property, so the colour comes from
// the style sheet.
void ScriptEditor::setStatus(const QString& text, const char* state)
{
    m_status->setText(text);
    theme::setStyleState(m_status, "state", state);
}

void ScriptEditor::setRunning(bool running)
{
    m_run->setEnabled(!running);
    m_stop->setEnabled(running);
}

void ScriptEditor::onRun()
{
    if (!m_engine)
        return;
    // The trimming affects what is run, not the text in the editor. A script of blanks alone
    // counts as empty and leaves the buttons as they were.
    const QString script = m_editor->toPlainText().trimmed();
    if (script.isEmpty())
        return appendOutput("[Warning] Script is empty.", false);
    // Buttons, status and start line come before run(), so that anything the engine signals during
    // that call lands after them and is not overwritten.
    setRunning(true);
    setStatus("Running...", "good");
    appendOutput(QString("--- Script started %1 ---").arg(now()), false);
    m_engine->run(script);
}

// Reports the abort itself, without waiting for the engine's signal.
void ScriptEditor::onStop()
{
    if (m_engine)
        m_engine->stop();
    setRunning(false);
    setStatus("Stopped", "bad");
    appendOutput("--- Script aborted ---", true);
}

// An aborted run only resets the buttons: onStop() has already written the status and the log
// line, and "Done" would replace "Stopped".
void ScriptEditor::onScriptFinished(bool aborted)
{
    setRunning(false);
    if (aborted)
        return;
    setStatus("Done", "good");
    appendOutput(QString("--- Script finished %1 ---").arg(now()), false);
}

void ScriptEditor::onOutputLine(const QString& line)
{
    // Output arrives as plain text, so an error is recognised by this marker anywhere in the line,
    // in capitals.
    appendOutput(line, line.contains("[ERROR]"));
}

// Executes a single line at once and logs the command before its result. Run, Stop and the status
// are not touched, so this also works beside a running script.
void ScriptEditor::onQuickCommand(const QString& cmd)
{
    if (!m_engine)
        return;
    appendOutput("> " + cmd, false);
    const ScriptEngine::Result result = m_engine->executeLine(cmd);
    appendOutput(result.message, !result.success);
}

void ScriptEditor::onSave()
{
    const QString path = prompt::saveFile(this, "Save Script", {}, kFilter);
    // An empty path means the operator cancelled, which is not reported as a failure.
    if (path.isEmpty())
        return;
    // Written whole or not at all: a full disk must not leave half a script behind.
    if (!writeFileAtomically(path, m_editor->toPlainText().toUtf8()))
        return prompt::warning(this, "Save Failed", "Could not open file for writing:\n" + path);
    setStatus("Saved", "good");
}

void ScriptEditor::onLoad()
{
    const QString path = prompt::openFile(this, "Load Script", {}, kFilter);
    if (path.isEmpty())
        return;
    // An empty optional means the file could not be read; the editor then keeps its present text.
    const std::optional<QByteArray> contents = readFile(path);
    if (!contents)
        return prompt::warning(this, "Load Failed", "Could not open file:\n" + path);
    // Replaces the whole text and resets the undo history, so the previous script cannot be
    // brought back with undo.
    m_editor->setPlainText(QString::fromUtf8(*contents));
    setStatus("Loaded", "good");
}

void ScriptEditor::onClearOutput()
{
    m_output->clear();
}

} // namespace sorvane
