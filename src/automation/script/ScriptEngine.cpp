/*
 * Runs a small line-based script language that controls transitions, recording, outputs and audio.
 * run() turns the whole text into a list of commands, then step() executes one at a time and uses
 * a single-shot timer to come back for the next, so the event loop runs in between. execute()
 * finds the handler in the command table, and the handler calls one of the engines given to
 * setEngines(). Results leave as outputLine() signals, and scriptFinished() tells by its flag
 * whether the script was stopped. executeLine() takes the same path for one line, without list or
 * timer, and shares the variables.
 */
#include "automation/script/ScriptEngine.h"

#include "audio/AudioEngine.h"
#include "core/Decibels.h"
#include "core/Logger.h"
#include "core/OutputTarget.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/transitions/Transitions.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace sorvane {
namespace {

constexpr int kDefaultTransitionMs = 500;
const QString kDefaultRecordingPath = "recording.mkv";
const QString kDefaultStreamName = "default";

/// A decimal integer with an optional sign; anything else, or a number beyond 32 bits, counts as 0.
int readInt(const QStringList& args, int index, int fallback)
{
    // The fallback is for a missing argument only: FADE alone takes 500 ms, but FADE abc takes 0.
    if (index >= args.size())
        return fallback;
    bool ok = false;
    const int value = args[index].toInt(&ok, 10);
    return ok ? value : 0;
}

QString argument(const QStringList& args, int index, const QString& fallback = {})
{
    return index < args.size() ? args[index] : fallback;
}

ScriptEngine::Result success(QString message)
{
    return {true, std::move(message)};
}

ScriptEngine::Result failure(QString message)
{
    return {false, std::move(message)};
}

/// Minus infinity mutes. Whether a number is a volume at all is for the audio engine to say.
std::optional<float> readDb(const QString& text)
{
    bool ok = false;
    // Uses the C locale, so the decimal sign is a point on every system. "-inf" is accepted, and
    // so is "nan", which the caller has to sort out.
    const double db = text.toDouble(&ok);
    return ok ? std::optional(float(db)) : std::nullopt;
}

const QRegularExpression& variablePattern()
{
    // A name starts with a letter or underscore, so "$5" stays as text. It extends as far as it
    // can: "$AB" is the variable AB, never A followed by a B.
    static const QRegularExpression pattern(R"(\$([A-Za-z_][A-Za-z0-9_]*))");
    return pattern;
}

const QRegularExpression& tokenPattern()
{
    // Either a quoted run, captured without its quotes, or a run of non-blanks. ECHO "a b" c gives
    // three tokens. Quotes count only at the start of a token, and one that is never closed stays
    // in the text.
    static const QRegularExpression pattern(R"re("([^"]*)"|(\S+))re");
    return pattern;
}

} // namespace

// Names must be in capitals, as parse() converts the typed name to capitals and execute() compares
// exactly. SLEEP has no handler because it needs the step timer: step() deals with it before
// execute() is reached, and execute() itself treats it as unknown. The array size has to grow with
// the list.
std::span<const ScriptEngine::CommandEntry> ScriptEngine::commandTable()
{
    static const std::array<CommandEntry, 10> table{{
        {"CUT", &ScriptEngine::cmdCut},
        {"FADE", &ScriptEngine::cmdFade},
        {"WIPE", &ScriptEngine::cmdWipe},
        {"INPUT", &ScriptEngine::cmdInput},
        {"STREAM", &ScriptEngine::cmdStream},
        {"RECORD", &ScriptEngine::cmdRecord},
        {"AUDIO", &ScriptEngine::cmdAudio},
        {"SLEEP", nullptr},
        {"SET", &ScriptEngine::cmdSet},
        {"ECHO", &ScriptEngine::cmdEcho},
    }};
    return table;
}

std::span<const QString> ScriptEngine::commandNames()
{
    // Built from the table on the first call and kept for good, so the returned span stays valid
    // and a new command appears in it by itself.
    static const auto names = [] {
        std::vector<QString> result;
        for (const CommandEntry& entry : commandTable())
            result.push_back(entry.name);
        return result;
    }();
    return names;
}

std::span<const QString> ScriptEngine::subCommandNames()
{
    // Written by hand: the handlers compare these words on their own, so a new one has to be added
    // in both places.
    static const std::array<QString, 7> names{"START", "STOP", "MUTE", "UNMUTE", "VOLUME", "ON", "OFF"};
    return names;
}

ScriptEngine::ScriptEngine(QObject* parent) : QObject(parent)
{
    // Each step arms the timer for the next one, so a script ends simply by not arming it again.
    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, &ScriptEngine::step);
}

// Any pointer may be null; a command that needs the missing engine then fails with a message and
// the script goes on.
void ScriptEngine::setEngines(SourceRegistry* registry, SceneCompositor* compositor, OutputManager* outputs,
                              AudioEngine* audio, RecordingEngine* recording)
{
    m_registry = registry;
    m_compositor = compositor;
    m_outputs = outputs;
    m_audio = audio;
    m_recording = recording;
}

void ScriptEngine::run(const QString& script)
{
    // If a script is still running, its scriptFinished(true) comes out before the new one begins.
    // The list is cleared again below because stop() returns early when nothing runs, and a script
    // that ended by itself leaves its commands behind.
    stop();
    m_commands.clear();
    m_next = 0;
    m_running = true;

    const QStringList lines = script.split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Variables are replaced here for all lines before the first command runs, so each line
        // gets the values that stood when run() was called. Line numbers start at 1 and count
        // blank and comment lines, to match the text the user sees.
        if (std::optional<Command> command = parse(substituteVariables(line), index + 1))
            m_commands.append(std::move(*command));
    }
    // The first command runs before run() returns. A script without commands also finishes here,
    // with scriptFinished(false).
    step();
}

void ScriptEngine::stop()
{
    // Keeps scriptFinished() from being emitted for a script that has already ended.
    if (!m_running)
        return;
    m_stepTimer.stop();
    m_running = false;
    m_commands.clear();
    m_next = 0;
    // Comes last, once the state is reset, so that a receiver may start the next script at once.
    emit scriptFinished(true);
}

// Returns its result to the caller instead of emitting it as a line. A blank or comment line is a
// success with an empty message. A running script is not disturbed.
ScriptEngine::Result ScriptEngine::executeLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#'))
        return success({});
    const std::optional<Command> command = parse(substituteVariables(trimmed), 0);
    return command ? execute(*command) : success({});
}

void ScriptEngine::setVariable(const QString& name, const QString& value)
{
    // Names are stored in capitals here and in cmdSet(), so $Name and $NAME are the same variable.
    // An unset one reads as empty text.
    m_variables[name.toUpper()] = value;
}

QString ScriptEngine::variable(const QString& name) const
{
    return m_variables.value(name.toUpper());
}

// Executes one command and arms the timer with 0 ms, which returns to the event loop first, so
// stop() can get in between commands. If a receiver started another script meanwhile, that script
// has already armed the timer; arming it again would cut short its SLEEP, hence the isActive()
// test.
void ScriptEngine::step()
{
    if (!m_running)
        return;
    if (m_next >= m_commands.size()) {
        // Cleared before the signal, so a receiver that calls run() does not make stop() report
        // the ended script a second time.
        m_running = false;
        emit scriptFinished(false);
        return;
    }

    // A copy, and m_next moves on first: a receiver of a signal sent during execution may call
    // stop() or run(), which empty the list.
    const Command command = m_commands[m_next++];
    if (command.name == "SLEEP")
        return sleepFor(readInt(command.args, 0, 0));

    const Result result = execute(command);
    const QString prefix = QString("Line %1: ").arg(command.lineNumber);
    if (!result.success)
        emit outputLine(prefix + "[ERROR] " + result.message);
    else if (!result.message.isEmpty())
        emit outputLine(prefix + result.message);
    // A receiver of the line may have stopped the script, or started another.
    if (m_running && !m_stepTimer.isActive())
        m_stepTimer.start(0);
}

void ScriptEngine::sleepFor(int ms)
{
    // The receiver of this line may stop the script, so m_running is tested after it. A negative
    // time waits 0 ms.
    emit outputLine(QString("SLEEP %1 ms").arg(ms));
    if (m_running)
        m_stepTimer.start(std::max(ms, 0));
}

ScriptEngine::Result ScriptEngine::execute(const Command& command)
{
    for (const CommandEntry& entry : commandTable()) {
        if (entry.name == command.name && entry.handler)
            return (this->*entry.handler)(command.args);
    }
    return failure(QString("Unknown command: '%1'").arg(command.name));
}

// Positions are collected from the original line, so a "$" inside a value is not expanded again.
// Since parse() comes later, a value with blanks splits into several arguments unless the script
// puts quotes around the variable, and a "#" in a value starts a comment.
QString ScriptEngine::substituteVariables(const QString& line) const
{
    QString result = line;
    QList<QRegularExpressionMatch> matches;
    for (const QRegularExpressionMatch& match : variablePattern().globalMatch(line))
        matches.append(match);
    // From the last, so that each replacement leaves the positions of the earlier matches as they were.
    for (auto match = matches.crbegin(); match != matches.crend(); ++match)
        result.replace(match->capturedStart(), match->capturedLength(), variable(match->captured(1)));
    return result;
}

std::optional<ScriptEngine::Command> ScriptEngine::parse(const QString& line, int lineNumber)
{
    // Without a "#", indexOf() gives -1 and left(-1) returns the whole line. The first "#" cuts
    // the line even inside quotes.
    const QString code = line.left(line.indexOf('#')).trimmed();
    QStringList tokens;
    // Asks whether the quoted group took part, not whether it is empty, so "" counts as an empty
    // argument and later arguments keep their places.
    for (const QRegularExpressionMatch& match : tokenPattern().globalMatch(code))
        tokens.append(match.hasCaptured(1) ? match.captured(1) : match.captured(2));
    if (tokens.isEmpty() || tokens.first().isEmpty())
        return std::nullopt;
    // Only the command name is converted; arguments such as paths and stream names keep their
    // case.
    const QString name = tokens.takeFirst().toUpper();
    return Command{name, tokens, lineNumber};
}

ScriptEngine::Result ScriptEngine::cmdCut(const QStringList&)
{
    if (!m_compositor)
        return failure("No compositor available");
    m_compositor->executeTransition(std::make_unique<CutTransition>());
    Logger::get()->info("ScriptEngine: CUT");
    return success("CUT executed");
}

ScriptEngine::Result ScriptEngine::cmdFade(const QStringList& args)
{
    if (!m_compositor)
        return failure("No compositor available");
    const int ms = readInt(args, 0, kDefaultTransitionMs);
    m_compositor->executeTransition(std::make_unique<FadeTransition>(ms));
    Logger::get()->info("ScriptEngine: FADE {}ms", ms);
    return success(QString("FADE %1 ms").arg(ms));
}

ScriptEngine::Result ScriptEngine::cmdWipe(const QStringList& args)
{
    if (!m_compositor)
        return failure("No compositor available");
    const int ms = readInt(args, 0, kDefaultTransitionMs);
    m_compositor->executeTransition(std::make_unique<WipeTransition>(ms, WipeDirection::LeftToRight));
    Logger::get()->info("ScriptEngine: WIPE {}ms", ms);
    return success(QString("WIPE %1 ms").arg(ms));
}

// Does not switch the input itself: it emits a line that starts with __INPUT__: and carries the
// number, and a receiver of outputLine() has to act on it. Without an argument the number is 1;
// text that is no number becomes 0 and is refused.
ScriptEngine::Result ScriptEngine::cmdInput(const QStringList& args)
{
    if (!m_compositor)
        return failure("No compositor available");
    const int input = readInt(args, 0, 1);
    if (input < 1)
        return failure("INPUT index must be >= 1");
    Logger::get()->info("ScriptEngine: INPUT {}", input);
    emit outputLine(QString("__INPUT__:%1").arg(input));
    return success(QString("INPUT %1 queued").arg(input));
}

ScriptEngine::Result ScriptEngine::cmdSet(const QStringList& args)
{
    if (args.size() < 2)
        return failure("SET requires: <variable> <value>");
    const QString name = args[0].toUpper();
    // Joins the remaining words with single blanks, so wider gaps survive only inside quotes.
    const QString value = args.mid(1).join(' ');
    m_variables[name] = value;
    Logger::get()->debug("ScriptEngine: SET {} = '{}'", name.toStdString(), value.toStdString());
    return success(QString("SET %1 = %2").arg(name, value));
}

// The text is returned as the message; step() emits it with the line number, and emits nothing if
// it is empty.
ScriptEngine::Result ScriptEngine::cmdEcho(const QStringList& args)
{
    return success(args.join(' '));
}

ScriptEngine::Result ScriptEngine::cmdRecord(const QStringList& args)
{
    if (!m_recording)
        return failure("No RecordingEngine available");
    if (args.isEmpty())
        return failure("RECORD requires START or STOP");

    const QString sub = args[0].toUpper();
    if (sub == "START") {
        const QString path = argument(args, 1, kDefaultRecordingPath);
        // The target is checked before the recorder is touched; a value here is the reason for
        // refusing. The extension passed must fit the container set below.
        if (const std::optional<QString> refusal = outputTarget::recordingRefusal(path, ".mkv")) {
            Logger::get()->warn("ScriptEngine: RECORD START '{}' refused: {}", path.toStdString(),
                                refusal->toStdString());
            return failure(QString("RECORD START refused: %1").arg(*refusal));
        }
        RecordingConfig config;
        // The recorder gets the path without a file scheme, while the messages repeat it as typed.
        config.outputPath = outputTarget::withoutFileScheme(path).toStdString();
        config.container = "mkv";
        const bool started = m_recording->startRecording(config);
        Logger::get()->info("ScriptEngine: RECORD START '{}' -> {}", path.toStdString(), started);
        return started ? success(QString("RECORD START '%1'").arg(path)) : failure("RECORD START failed");
    }
    if (sub == "STOP") {
        // STOP reports success without asking whether a recording was running.
        m_recording->stopRecording();
        Logger::get()->info("ScriptEngine: RECORD STOP");
        return success("RECORD STOP");
    }
    return failure(QString("RECORD: unknown sub-command '%1'").arg(args[0]));
}

ScriptEngine::Result ScriptEngine::cmdStream(const QStringList& args)
{
    if (!m_outputs)
        return failure("No OutputManager available");
    if (args.isEmpty())
        return failure("STREAM requires START or STOP");

    const QString sub = args[0].toUpper();
    // START and STOP without a name both mean the output called "default".
    const QString name = argument(args, 1, kDefaultStreamName);
    const std::string key = name.toStdString();
    if (sub == "START") {
        const bool started = m_outputs->startOutput(key);
        Logger::get()->info("ScriptEngine: STREAM START '{}'", key);
        // An unknown name, or too many outputs busy; one that then fails to connect is in the log.
        if (!started)
            return failure("STREAM START failed");
        return success(QString("STREAM START '%1'").arg(name));
    }
    if (sub == "STOP") {
        m_outputs->stopOutput(key);
        Logger::get()->info("ScriptEngine: STREAM STOP '{}'", key);
        return success(QString("STREAM STOP '%1'").arg(name));
    }
    return failure(QString("STREAM: unknown sub-command '%1'").arg(args[0]));
}

ScriptEngine::Result ScriptEngine::cmdAudio(const QStringList& args)
{
    if (!m_audio)
        return failure("No AudioEngine available");
    if (args.size() < 2)
        return failure("AUDIO requires: <sourceId> VOLUME <dB> | MUTE | UNMUTE");

    bool ok = false;
    // Parsed strictly, since readInt() would turn a mistyped id into 0 and so address source 0.
    const uint32_t id = args[0].toUInt(&ok, 10);
    if (!ok)
        return failure(QString("AUDIO: invalid sourceId '%1'").arg(args[0]));

    const QString sub = args[1].toUpper();
    if (sub == "VOLUME") {
        if (args.size() < 3)
            return failure("AUDIO VOLUME requires a dB value");
        const std::optional<float> db = readDb(args[2]);
        // "nan" does parse as a number, so it needs its own test.
        if (!db || std::isnan(*db))
            return failure(QString("AUDIO VOLUME: invalid dB '%1'").arg(args[2]));
        // Only VOLUME looks the source up; MUTE and UNMUTE pass the id straight on. Without a
        // registry every id counts as not found.
        if (!m_registry || !m_registry->source(id))
            return failure(QString("AUDIO VOLUME: sourceId not found: %1").arg(id));
        // The audio engine is asked only if the level passes the first test, and a refusal by
        // either gives the same message.
        if (!isOutsideLevel(*db) || !m_audio->setVolumeDb(id, *db))
            return failure(
                QString("AUDIO VOLUME: '%1' is louder than +%2 dB").arg(args[2], QString::number(kLoudestOutsideDb)));
        Logger::get()->info("ScriptEngine: AUDIO {} VOLUME {}", id, *db);
        // Up to six significant digits without trailing zeros: -6.0 is shown as -6, and -12.5 as
        // -12.5.
        return success(QString("AUDIO %1 VOLUME %2 dB").arg(id).arg(double(*db), 0, 'g', 6));
    }
    if (sub == "MUTE" || sub == "UNMUTE") {
        m_audio->setMute(id, sub == "MUTE");
        Logger::get()->info("ScriptEngine: AUDIO {} {}", id, sub.toStdString());
        return success(QString("AUDIO %1 %2").arg(id).arg(sub));
    }
    return failure(QString("AUDIO: unknown sub-command '%1'").arg(args[1]));
}

} // namespace sorvane
