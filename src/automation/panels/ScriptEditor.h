#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace sorvane {

class ScriptEditArea;
class ScriptEngine;

/// The window in which the operator writes, loads, saves and runs automation scripts, fires single commands and reads
/// the engine's output. Closing it only hides it; a running script goes on. GUI thread only.
class ScriptEditor : public QDialog {
    Q_OBJECT

public:
    /// Without an engine, Run and the quick commands do nothing.
    explicit ScriptEditor(ScriptEngine* engine, QWidget* parent = nullptr);

    ScriptEditArea& editArea() const { return *m_editor; }

public slots:
    void onRun();
    void onStop();
    void onSave();
    void onLoad();
    void onClearOutput();
    void onOutputLine(const QString& line);
    void onScriptFinished(bool aborted);
    void onQuickCommand(const QString& cmd);

private:
    void buildUi();
    QLayout* quickCommands();
    void appendOutput(const QString& text, bool isError);
    void setStatus(const QString& text, const char* state);
    void setRunning(bool running);

    ScriptEngine* m_engine;
    ScriptEditArea* m_editor;
    QTextEdit* m_output;
    QPushButton* m_run;
    QPushButton* m_stop;
    QLabel* m_status;
};

} // namespace sorvane
