/*
 * Feeds command lines and whole scripts to the script engine and checks the answers, the output
 * lines and the effect on a real mixer, recorder and stream outputs. A single line is executed at
 * once and returns its result. A script runs its first command inside run() and the others from
 * the event loop, so those tests wait before they look at the collected lines. The finished signal
 * carries true when the script was cut short. No compositor is attached, which the expected
 * messages for picture commands reflect.
 */
#include "automation/script/ScriptEngine.h"
#include "audio/AudioEngine.h"
#include "engine/SourceRegistry.h"
#include "output/OutputManager.h"
#include "output/recording/RecordingEngine.h"
#include "support/FakeSource.h"
#include "support/HeldTake.h"
#include "support/Log.h"
#include "support/NotFiles.h"
#include "support/Wait.h"

#include <QFile>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <cmath>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

/// The script engine with the engines that need no graphics: the transitions are tried in the window's tests.
class Script : public testing::Test {
protected:
    // The fake source gets a mixer channel here, which the volume and mute helpers rely on, as
    // they use the channel without checking that it exists.
    Script()
    {
        registry.addSource(kInput, std::make_shared<FakeSource>(kInput));
        audio.addSource(kInput);
        engine.setEngines(&registry, nullptr, &outputs, &audio, &recording);
        QObject::connect(&engine, &ScriptEngine::outputLine, [this](const QString& line) { lines.append(line); });
        QObject::connect(&engine, &ScriptEngine::scriptFinished, [this](bool aborted) { finished.append(aborted); });
    }

    // A failure is marked with a leading "! ", so one string in a table states both the outcome
    // and the message.
    QString result(const QString& line)
    {
        const ScriptEngine::Result result = engine.executeLine(line);
        return (result.success ? "" : "! ") + result.message;
    }

    float volumeDb() const { return audio.preMixer().findChannel(kInput)->volumeDb; }
    bool muted() const { return audio.preMixer().findChannel(kInput)->mute; }

    /// Runs the script to its end.
    void runToEnd(const QString& script)
    {
        engine.run(script);
        ASSERT_TRUE(waitFor([this] { return !engine.isRunning(); }));
    }

    static constexpr SourceId kInput = 3;
    // The order matters: the audio engine takes the registry's address and the recorder takes the
    // clock's source. The script engine comes after the engines it points to and is therefore
    // destroyed before them.
    SourceRegistry registry;
    AudioEngine audio{&registry};
    OutputManager outputs;
    ManualTime time;
    RecordingEngine recording{time.source()};
    ScriptEngine engine;
    QStringList lines;
    QList<bool> finished;
};

TEST_F(Script, SingleLinesAnswerWithTheirResult)
{
    // Words are joined with single spaces unless quotes hold them together. A comment is cut off
    // before quotes are read, so "a#b" leaves an unclosed quote that stays in the text. Command
    // names are reported in capitals, but a wrong sub-command of RECORD or STREAM is shown as
    // typed. SLEEP is unknown here because it only has a meaning within a script. Stopping a
    // recording or stream that is not running counts as success.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"   # a note", ""},
        {"\"\" CUT", ""},
        {"echo  hello   world ", "hello world"},
        {"ECHO \"a#b\"", "\"a"},
        {"ECHO \"  two  spaces \" x", "  two  spaces  x"},
        {"SET x", "! SET requires: <variable> <value>"},
        {"hello", "! Unknown command: 'HELLO'"},
        {"SLEEP 10", "! Unknown command: 'SLEEP'"},
        {"CUT", "! No compositor available"},
        {"FADE 800", "! No compositor available"},
        {"INPUT 2", "! No compositor available"},
        {"AUDIO 3", "! AUDIO requires: <sourceId> VOLUME <dB> | MUTE | UNMUTE"},
        {"AUDIO -1 MUTE", "! AUDIO: invalid sourceId '-1'"},
        {"AUDIO x MUTE", "! AUDIO: invalid sourceId 'x'"},
        {"AUDIO 3 volume", "! AUDIO VOLUME requires a dB value"},
        {"AUDIO 3 VOLUME loud", "! AUDIO VOLUME: invalid dB 'loud'"},
        {"AUDIO 3 PAN 1", "! AUDIO: unknown sub-command 'PAN'"},
        {"AUDIO 99 MUTE", "AUDIO 99 MUTE"},
        {"AUDIO 99 VOLUME -6", "! AUDIO VOLUME: sourceId not found: 99"},
        {"RECORD", "! RECORD requires START or STOP"},
        {"RECORD pause", "! RECORD: unknown sub-command 'pause'"},
        {"RECORD START /nonexistent/folder/a.mkv", "! RECORD START failed"},
        {"RECORD STOP", "RECORD STOP"},
        {"STREAM", "! STREAM requires START or STOP"},
        {"STREAM go", "! STREAM: unknown sub-command 'go'"},
        {"STREAM START", "! STREAM START failed"},
        {"STREAM stop", "STREAM STOP 'default'"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(result(line), expected) << line;
}

TEST_F(Script, VolumesAndMutesReachTheMixer)
{
    EXPECT_EQ(result("AUDIO 3 VOLUME -6"), "AUDIO 3 VOLUME -6 dB");
    EXPECT_EQ(volumeDb(), -6.0f);
    EXPECT_EQ(result("audio 3 volume -3.25"), "AUDIO 3 VOLUME -3.25 dB");
    EXPECT_EQ(result("AUDIO 3 mute"), "AUDIO 3 MUTE");
    EXPECT_TRUE(muted());
    EXPECT_EQ(result("AUDIO 3 UNMUTE"), "AUDIO 3 UNMUTE");
    EXPECT_FALSE(muted());
    // Minus infinity is accepted as a level, unlike the plus infinity refused in the next test.
    EXPECT_EQ(result("AUDIO 3 VOLUME -inf"), "AUDIO 3 VOLUME -inf dB");
    EXPECT_TRUE(std::isinf(volumeDb()));
}

TEST_F(Script, VolumesThatAreNoNumberOrLouderThan24DbAreRefused)
{
    // A known starting level shows whether a refused value reached the mixer after all.
    audio.setVolumeDb(kInput, -12.0f);
    for (const char* value : {"nan", "NaN"}) {
        EXPECT_EQ(result(QString("AUDIO 3 VOLUME %1").arg(value)),
                  QString("! AUDIO VOLUME: invalid dB '%1'").arg(value));
        EXPECT_EQ(volumeDb(), -12.0f) << value;
    }
    // The limit itself is allowed, so 24.01 is the nearest case beyond it. 1e39 is too large for a
    // float and must be refused as too loud, not stored as infinity.
    for (const char* value : {"24.01", "700", "inf", "+inf", "1e39", "9999"}) {
        EXPECT_EQ(result(QString("AUDIO 3 VOLUME %1").arg(value)),
                  QString("! AUDIO VOLUME: '%1' is louder than +24 dB").arg(value));
        EXPECT_EQ(volumeDb(), -12.0f) << value;
    }
    EXPECT_EQ(result("AUDIO 3 VOLUME 24"), "AUDIO 3 VOLUME 24 dB");
    EXPECT_EQ(volumeDb(), 24.0f);
}

TEST_F(Script, VariablesAreCaseBlindAndReplacedWhenTheScriptIsParsed)
{
    EXPECT_EQ(result("set my_var hello   world"), "SET MY_VAR = hello world");
    // A name ends at the first character that cannot belong to it, here a space or a slash. An
    // unknown variable is replaced by nothing, which leaves the two slashes side by side.
    EXPECT_EQ(result("ECHO $my_var / $MY_VAR /$nothing/"), "hello world / hello world //");

    runToEnd("SET D 2000\nECHO $D");
    // Variables outlive a run. In the first run D had no value when the text was parsed, so its
    // ECHO had nothing to print and gave no line; the second run finds the 2000 set by the first.
    runToEnd("SET D 2000\nECHO $D");
    EXPECT_THAT(lines, ElementsAre("Line 1: SET D = 2000", "Line 1: SET D = 2000", "Line 2: 2000"));
}

TEST_F(Script, CommandsRunOnePerTurnAndReportTheirLineOfTheText)
{
    engine.run("\n\nECHO one # a note\n# comment\nbogus\nECHO\nECHO two");
    // The first command has already run when run() returns, while the rest wait for the event
    // loop. Blank lines and comments are skipped but still counted, so the reported numbers match
    // the text.
    EXPECT_THAT(lines, ElementsAre("Line 3: one"));
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(waitFor([this] { return !finished.isEmpty(); }));
    EXPECT_THAT(lines, ElementsAre("Line 3: one", "Line 5: [ERROR] Unknown command: 'BOGUS'", "Line 7: two"));
    EXPECT_THAT(finished, ElementsAre(false));
}

TEST_F(Script, AScriptWithoutCommandsFinishesAtOnce)
{
    engine.run("# only a note\n\n");
    // With nothing to execute, the signal comes before run() returns, so no wait is needed.
    EXPECT_THAT(finished, ElementsAre(false));
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(Script, SleepHoldsTheNextCommandAndStopCancelsTheRest)
{
    engine.run("SLEEP 60000\nECHO late");
    EXPECT_THAT(lines, ElementsAre("SLEEP 60000 ms"));
    // A single line can be executed during the pause. Its answer goes to the caller and not to the
    // output lines, as the comparison further down shows.
    EXPECT_EQ(result("ECHO meanwhile"), "meanwhile");
    engine.stop();
    // The second stop finds no script running and must not report another end.
    engine.stop();
    EXPECT_THAT(finished, ElementsAre(true));

    runToEnd("SLEEP\nSLEEP 0\nSLEEP 30\nECHO done");
    // A SLEEP without a number counts as 0. The first line is left out because it belongs to the
    // stopped script.
    EXPECT_THAT(lines.mid(1), ElementsAre("SLEEP 0 ms", "SLEEP 0 ms", "SLEEP 30 ms", "Line 4: done"));
}

TEST_F(Script, AStoppedScriptLeavesNothingThatAdvancesTheNextRun)
{
    engine.run("ECHO a1\nECHO a2");
    // The step for a2 is already pending at this point. If it survived the stop, it would push the
    // next script forward a turn too early.
    engine.stop();
    engine.run("ECHO b1\nECHO b2\nECHO b3");
    // Starting a script while another runs aborts the running one, so b2 and b3 never appear and
    // the second end is reported as aborted.
    engine.run("ECHO c1\nECHO c2");
    ASSERT_TRUE(waitFor([this] { return !engine.isRunning(); }));
    EXPECT_THAT(lines, ElementsAre("Line 1: a1", "Line 1: b1", "Line 1: c1", "Line 2: c2"));
    EXPECT_THAT(finished, ElementsAre(true, true, false));
}

TEST_F(Script, RecordStartsOnceAndStops)
{
    EXPECT_EQ(result("RECORD START"), "RECORD START 'recording.mkv'");
    EXPECT_TRUE(recording.isRecording());
    // The running recording is kept and a second start fails, even with another file name.
    EXPECT_EQ(result("RECORD START other.mkv"), "! RECORD START failed");
    EXPECT_EQ(result("record stop"), "RECORD STOP");
    EXPECT_FALSE(recording.isRecording());
    EXPECT_TRUE(QFile::exists("recording.mkv"));
}

TEST_F(Script, RecordStopGoesOnWhileTheTakeIsWritten)
{
    HeldPipe pipe("take.ts", "played.ts");
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(startHeldTake(recording, time, "take.ts"));

    // The stop must return while the recorder is still writing, so the finishing state is checked
    // before the pipe is waited for.
    EXPECT_EQ(result("RECORD STOP"), "RECORD STOP");
    EXPECT_FALSE(pipe.rescued()) << "the stop waited for the recorder";
    EXPECT_TRUE(recording.isFinishing());
    pipe.waitUntilCopied();
    EXPECT_TRUE(waitFor([this] { return !recording.isFinishing(); }));
}

TEST_F(Script, RecordRefusesFifosDevicesFoldersAndFilesOfOtherKinds)
{
    const NotFiles notFiles;
    for (const QByteArray& path : NotFiles::paths())
        EXPECT_THAT(result("RECORD START " + QString::fromUtf8(path)).toStdString(),
                    testing::StartsWith("! RECORD START refused: '"));
    // There must be one warning for each path, so none is turned away silently.
    EXPECT_EQ(logCount("warning ScriptEngine: RECORD START"), NotFiles::paths().size());
    EXPECT_FALSE(recording.isRecording());
    EXPECT_TRUE(notFiles.untouched());
}

TEST_F(Script, StreamStartsAKnownOutputWhichThenConnectsOrSaysWhyNot)
{
    // A tiny picture and the software encoder keep the test independent of encoding hardware.
    const EncoderConfig small{.width = 64, .height = 36, .hwAccel = EncoderConfig::HwAccel::Software};
    outputs.addOutput("local", {.protocol = StreamConfig::Protocol::MpegTs, .url = "local.ts", .encoder = small});
    outputs.addOutput("nowhere",
                      {.protocol = StreamConfig::Protocol::MpegTs, .url = "/missing/x.ts", .encoder = small});
    EXPECT_EQ(result("STREAM START local"), "STREAM START 'local'");
    EXPECT_TRUE(waitFor([&] { return outputs.hasActiveOutputs(); }));
    EXPECT_EQ(result("STREAM START unknown"), "! STREAM START failed");
    // Starting succeeds as soon as the output is known. Opening the address happens afterwards, so
    // the missing folder shows up only in the log, whereas an unknown name fails at once.
    EXPECT_EQ(result("STREAM START nowhere"), "STREAM START 'nowhere'");
    EXPECT_TRUE(waitFor([] { return logged("StreamOutput 'nowhere': failed to open output URL"); }));
    EXPECT_EQ(result("STREAM STOP local"), "STREAM STOP 'local'");
    // Stopping takes effect before the call returns, and the output that could not open its
    // address does not count as active.
    EXPECT_FALSE(outputs.hasActiveOutputs());
}

TEST(ScriptWithoutEngines, EveryEngineCommandSaysWhatIsMissing)
{
    // No engines are set, so each line meets a missing one. Each of the four engines is covered by
    // one command.
    ScriptEngine engine;
    const std::pair<const char*, const char*> cases[] = {
        {"WIPE", "No compositor available"},
        {"RECORD STOP", "No RecordingEngine available"},
        {"STREAM STOP", "No OutputManager available"},
        {"AUDIO 1 MUTE", "No AudioEngine available"},
    };
    for (const auto& [line, message] : cases)
        EXPECT_EQ(engine.executeLine(line).message, message) << line;
}

} // namespace
} // namespace sorvane::test
