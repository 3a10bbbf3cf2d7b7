#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <span>

namespace sorvane {

class AudioEngine;
class OutputManager;
class RecordingEngine;
class SceneCompositor;
class SourceRegistry;

/// Runs automation scripts, one command per line, one command per turn of the event loop, so that the show keeps
/// running while a script does. Every result is reported as a line of text. GUI thread only.
///
/// Variables are replaced when a line is parsed: a SET affects the following runs, not the rest of its own.
class ScriptEngine : public QObject {
    Q_OBJECT

public:
    struct Command {
        QString name; ///< Upper case.
        QStringList args;
        int lineNumber = 0; ///< 1-based; 0 for a single line.
    };

    struct Result {
        bool success = true;
        QString message;
    };

    /// The command words, as the dispatcher knows them and the highlighter shows them.
    static std::span<const QString> commandNames();

    /// The words that follow a command, for the highlighter.
    static std::span<const QString> subCommandNames();

    explicit ScriptEngine(QObject* parent = nullptr);

    /// Any of them may be null; the commands that need it then fail.
    void setEngines(SourceRegistry* registry, SceneCompositor* compositor, OutputManager* outputs, AudioEngine* audio,
                    RecordingEngine* recording);

    /// Stops any running script, then runs the first command of this one before returning.
    void run(const QString& script);

    /// Cancels the rest of the running script.
    void stop();
    bool isRunning() const { return m_running; }

    /// Runs one line at once, beside any running script. SLEEP is refused here.
    Result executeLine(const QString& line);

    void setVariable(const QString& name, const QString& value);
    QString variable(const QString& name) const;

signals:
    void outputLine(const QString& line);
    void scriptFinished(bool aborted);

private:
    using Handler = Result (ScriptEngine::*)(const QStringList& args);
    struct CommandEntry {
        QString name;
        Handler handler; ///< Null for SLEEP, which only a running script carries out.
    };
    static std::span<const CommandEntry> commandTable();

    void step();
    void sleepFor(int ms);
    Result execute(const Command& command);
    QString substituteVariables(const QString& line) const;
    static std::optional<Command> parse(const QString& line, int lineNumber);

    Result cmdCut(const QStringList& args);
    Result cmdFade(const QStringList& args);
    Result cmdWipe(const QStringList& args);
    Result cmdInput(const QStringList& args);
    Result cmdSet(const QStringList& args);
    Result cmdEcho(const QStringList& args);
    Result cmdRecord(const QStringList& args);
    Result cmdStream(const QStringList& args);
    Result cmdAudio(const QStringList& args);

    SourceRegistry* m_registry = nullptr; ///< AUDIO VOLUME asks it whether the input exists.
    SceneCompositor* m_compositor = nullptr;
    OutputManager* m_outputs = nullptr;
    AudioEngine* m_audio = nullptr;
    RecordingEngine* m_recording = nullptr;

    QMap<QString, QString> m_variables;
    QList<Command> m_commands;
    int m_next = 0;
    bool m_running = false;

    /// Drives every step, the zero-delay ones too, so that a stop cancels whatever is pending.
    QTimer m_stepTimer;
};

} // namespace sorvane
