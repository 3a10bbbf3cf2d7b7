// A whole show on the real window, played through the calls that the window's controls make: four full HD clips, each
// tinted its own hue, a virtual set whose camera moves between two presets and whose window keys a live presenter, and
// the presenter keyed on its own, each sent to preview and taken to program in turn, every two seconds, by a cut, a
// fade, a wipe or the T-bar; two titles moving in and out on the overlays; inputs added and removed throughout; one
// stream to a local RTMP server and one recording. It runs for SORVANE_SHOW_SECONDS (ten minutes unless set), reports
// what an operator would notice, and fails when the recording never shows one of the clips on program. The processor
// times are the GUI thread's, so with software OpenGL they include the drawing itself.

#include "TickTiming.h"
#include "VirtualSetStudio.h"
#include "app/MainWindow.h"
#include "engine/SceneCompositor.h"
#include "engine/effects/ChromaKeyManager.h"
#include "output/recording/RecordingEngine.h"
#include "sources/ColorSource.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"
#include "support/Process.h"
#include "support/RtmpServer.h"
#include "support/SoundCard.h"
#include "titles/TitleLayout.h"
#include "titles/TitleSource.h"
#include "virtualsets/VirtualSetSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unistd.h>

namespace sorvane {
namespace {

using bench::percentile;
using bench::threadCpuMs;
using bench::TickStart;

constexpr char kStreamKey[] = "show";
constexpr int kClipCount = 4;
constexpr int kShotEveryMs = 2000;
constexpr int kTBarStepMs = 50;
constexpr int kChangeInputsEveryMs = 5000;
constexpr int kTitleEveryMs = 3000;
constexpr int kSetMoveEveryMs = 4000;
constexpr int kSetMoveMs = 2000;

int showSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("SORVANE_SHOW_SECONDS");
    return seconds > 0 ? seconds : 600;
}

double residentMegabytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return double(fields.value(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::shared_ptr<TitleSource> makeTitle(SourceId id, const QString& text, double top)
{
    TitleLayout layout(1920, 1080);
    layout.addElement({.type = TitleElementType::Rect, .rect = {40, top, 1400, 160}});
    layout.addElement({.text = text, .rect = {60, top + 40, 1200, 90}, .fontSize = 48});
    auto title = std::make_shared<TitleSource>(id, text.toStdString(), 1920, 1080);
    title->setCanvas(std::move(layout), 1, 1, 500);
    return title;
}

void configureStream()
{
    QSettings settings("Sorvane", "Sorvane");
    // The key rides in the URL: the benchmark has no keyring.
    settings.setValue("streaming/ch0/url", QString(test::RtmpServer::kUrl) + '/' + kStreamKey);
    settings.setValue("streaming/ch0/quality", "H264 720p");
    settings.setValue("streaming/ch0/hwEncoder", false);
    settings.sync();
}

/// The timestamps of the file's picture and sound packets in the order of the file, and its length, in seconds. The
/// show's encoders make no B-frames, so the pictures come in the order in which they are shown.
struct PacketTimes {
    std::vector<double> video, audio;
    double seconds = 0;
};

PacketTimes packetTimes(const QString& path)
{
    PacketTimes times;
    const QJsonDocument report =
        QJsonDocument::fromJson(test::run("ffprobe", {"-v", "error", "-of", "json", "-show_entries",
                                                      "format=duration:packet=codec_type,pts_time", "file:" + path}));
    for (const QJsonValue packet : report["packets"].toArray()) {
        const double time = packet["pts_time"].toString().toDouble();
        (packet["codec_type"] == "video" ? times.video : times.audio).push_back(time);
    }
    times.seconds = report["format"]["duration"].toString().toDouble();
    return times;
}

double last(const std::vector<double>& times)
{
    return times.empty() ? 0 : *std::ranges::max_element(times);
}

/// Each clip's tint: red, green, blue and yellow over a moving test picture.
constexpr std::array<const char*, kClipCount> kClipTints = {"lutrgb=g=val*0.2:b=val*0.2", "lutrgb=r=val*0.2:b=val*0.2",
                                                            "lutrgb=r=val*0.2:g=val*0.2", "lutrgb=b=val*0.2"};

using Rgb = std::array<double, 3>;

/// The mean colour of each frame's right-hand strip, which no title covers, in the order of the file.
std::vector<Rgb> stripColours(const QString& path)
{
    constexpr int kPixels = 16;
    const QByteArray bytes = test::run(
        "ffmpeg", {"-v", "error", "-skip_loop_filter", "all", "-i", "file:" + path, "-an", "-fps_mode", "passthrough",
                   "-vf", "crop=400:1080:1520:0,scale=4:4:flags=area,format=rgb24", "-f", "rawvideo", "-"});
    std::vector<Rgb> colours(size_t(bytes.size()) / (kPixels * 3));
    for (size_t frame = 0; frame < colours.size(); ++frame) {
        for (size_t pixel = 0; pixel < kPixels; ++pixel) {
            for (size_t channel = 0; channel < 3; ++channel)
                colours[frame][channel] += double(uint8_t(bytes[qsizetype((frame * kPixels + pixel) * 3 + channel)]));
        }
        for (double& channel : colours[frame])
            channel /= kPixels;
    }
    return colours;
}

Rgb meanColour(const std::vector<Rgb>& colours)
{
    Rgb mean{};
    for (const Rgb& colour : colours) {
        for (size_t channel = 0; channel < 3; ++channel)
            mean[channel] += colour[channel] / double(colours.size());
    }
    return mean;
}

double distance(const Rgb& a, const Rgb& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

/// Which clips the recording shows: a clip counts once its colour lasts, so that the frames of a transition, or the set
/// and the presenter, count for none.
std::vector<bool> clipsSeen(const std::vector<Rgb>& colours, const std::vector<double>& times,
                            const std::vector<Rgb>& clipColours)
{
    constexpr double kNear = 30;
    constexpr double kLastingSeconds = 0.4;
    std::vector<bool> seen(clipColours.size());
    int previous = -1;
    double since = 0;
    for (size_t frame = 0; frame < std::min(colours.size(), times.size()); ++frame) {
        const Rgb& colour = colours[frame];
        const auto nearest =
            std::ranges::min_element(clipColours, {}, [&](const Rgb& c) { return distance(c, colour); });
        const int clip = distance(*nearest, colour) < kNear ? int(nearest - clipColours.begin()) : -1;
        if (clip != previous)
            since = times[frame];
        previous = clip;
        if (clip >= 0 && times[frame] - since >= kLastingSeconds)
            seen[size_t(clip)] = true;
    }
    return seen;
}

/// The inputs of the show and what the operator puts on program, in order.
struct Show {
    std::vector<std::shared_ptr<ISource>> shots;
    std::shared_ptr<VirtualSetSource> set;
    std::vector<std::shared_ptr<TitleSource>> titles;
    std::vector<Rgb> clipColours;
};

/// A presenter in front of a green screen, keyed into the set's window, and the set full-frame as an input of its own.
/// The presenter is a shot of its own too, keyed as the input's properties key it.
std::pair<std::shared_ptr<ISource>, std::shared_ptr<VirtualSetSource>> addStudio(MainWindow& window)
{
    Production& production = window.production();
    const QString path =
        test::makeClip("presenter.mp4", {.video = "testsrc2=size=960x720:rate=30,pad=1920:1080:480:180:color=0x00FF00",
                                         .seconds = 10.0});
    const auto presenter =
        std::make_shared<MediaFileSource>(production.registry().nextId(), "Présentateur", path.toStdString());
    presenter->setLoop(true);
    production.addSourceOffPreview(presenter);
    ChromaKeyManager& keys = *window.engine().chromaKeys();
    keys.effectFor(presenter->id())->presetGreen();
    keys.attachToLayer(presenter->id(), production.scenes());

    const auto set = std::make_shared<VirtualSetSource>(production.registry().nextId(), "Studio",
                                                        bench::studioConfig(presenter->id()), &production.registry());
    production.addSourceOffPreview(set);
    return {presenter, set};
}

Show addShow(MainWindow& window)
{
    Production& production = window.production();
    Show show;
    for (int index = 0; index < kClipCount; ++index) {
        const QString path =
            test::makeClip(QString("clip%1.mp4").arg(index),
                           {.video = QString("testsrc2=size=1920x1080:rate=30,") + kClipTints[size_t(index)],
                            .audio = "sine=440",
                            .seconds = 10.0});
        show.clipColours.push_back(meanColour(stripColours(path)));
        const auto clip = std::make_shared<MediaFileSource>(
            production.registry().nextId(), QString("Clip %1").arg(index + 1).toStdString(), path.toStdString());
        clip->setLoop(true);
        production.addSourceAsScene(clip);
        show.shots.push_back(clip);
    }
    const auto [presenter, set] = addStudio(window);
    show.set = set;
    show.shots.insert(show.shots.begin() + 2, set);
    show.shots.push_back(presenter);
    for (const auto& [text, top, channel] : {std::tuple{"Premier titre", 760.0, 1}, {"Second titre", 80.0, 2}}) {
        show.titles.push_back(makeTitle(production.registry().nextId(), text, top));
        production.addSourceAsScene(show.titles.back());
        production.toggleOverlay(show.titles.back()->id(), channel);
    }
    return show;
}

enum class Take { Cut, Fade, Wipe, TBar };

/// Five takes against six shots: over a minute, every shot comes to program by every kind of take.
constexpr std::array kTakes = {Take::Cut, Take::Fade, Take::Cut, Take::Wipe, Take::TBar};

/// Sends the next shot to preview and takes it to program, as the card's GO, the transition bar and the T-bar do.
class Director {
public:
    Director(MainWindow& window, const Show& show) : m_window(window), m_show(show)
    {
        QObject::connect(&m_tBar, &QTimer::timeout, [this] { moveTBar(); });
    }

    void nextShot()
    {
        const ISource& shot = *m_show.shots[m_shot++ % m_show.shots.size()];
        m_window.onInputGoClicked(m_window.production().registry().inputNumber(shot.id()));
        switch (kTakes[m_take++ % kTakes.size()]) {
        case Take::Cut:
            return m_window.onCutRequested();
        case Take::Fade:
            return m_window.onTransitionRequested(TransitionType::Fade, Production::kDefaultTransitionMs);
        case Take::Wipe:
            return m_window.onTransitionRequested(TransitionType::Wipe, Production::kDefaultTransitionMs);
        case Take::TBar:
            m_tBarPosition = 0;
            return m_tBar.start(kTBarStepMs);
        }
    }

private:
    void moveTBar()
    {
        m_tBarPosition = std::min(1.0f, m_tBarPosition + float(kTBarStepMs) / Production::kDefaultTransitionMs);
        m_window.onTBarPositionChanged(m_tBarPosition);
        if (m_tBarPosition >= 1)
            m_tBar.stop();
    }

    MainWindow& m_window;
    const Show& m_show;
    size_t m_shot = 0;
    size_t m_take = 0;
    QTimer m_tBar;
    float m_tBarPosition = 0;
};

/// Resident memory, sampled once a second or less often on a busy machine, with the seconds of the show.
struct MemorySample {
    double seconds;
    double megabytes;
};

/// The first sample from that minute on, else the last one.
double memoryAtMinute(const std::vector<MemorySample>& memory, int minute)
{
    const auto found = std::ranges::find_if(memory, [&](const MemorySample& s) { return s.seconds >= minute * 60; });
    return (found == memory.end() ? memory.back() : *found).megabytes;
}

void scriptedShow(benchmark::State& state)
{
    const test::SoundCard card;
    const test::RtmpServer server;
    configureStream();

    MainWindow window;
    window.resize(1920, 1080);
    window.show();
    window.initEngine();
    Production& production = window.production();
    const Show show = addShow(window);
    const std::shared_ptr<VirtualSetSource>& set = show.set;

    for (auto _ : state) {
        window.startStreamHook();
        const RecordingConfig settings{.outputPath = "show.mkv", .container = "mkv"};
        window.engine().recording()->startRecording(settings);
        QElapsedTimer clock;
        clock.start();

        // The tick's own time, and everything the thread did from one tick to the next, painting included.
        std::vector<double> tickCpuMs;
        std::vector<double> movingTickCpuMs;
        std::vector<double> guiCpuMs;
        std::vector<MemorySample> memory;
        TickStart tickStart;
        QCoreApplication::instance()->installEventFilter(&tickStart);
        double lastCpu = threadCpuMs();
        const uint64_t firstTick = window.renderLoop().tickCount();
        QObject::connect(&window.renderLoop(), &RenderLoop::ticked, &window, [&] {
            const double cpu = threadCpuMs();
            tickCpuMs.push_back(cpu - tickStart.cpuMs);
            if (set->moveProgress() < 1)
                movingTickCpuMs.push_back(tickCpuMs.back());
            guiCpuMs.push_back(cpu - lastCpu);
            lastCpu = cpu;
        });

        Director director(window, show);
        QTimer shots, inputs, titleSteps, setMoves, sampling;
        QObject::connect(&shots, &QTimer::timeout, [&] { director.nextShot(); });
        SourceId added = kNoSource;
        QObject::connect(&inputs, &QTimer::timeout, [&] {
            if (added != kNoSource) {
                production.removeSource(added);
                added = kNoSource;
                return;
            }
            added = production.registry().nextId();
            production.addSourceAsScene(std::make_shared<ColorSource>(added, "Fond", 1920, 1080, Qt::darkBlue));
        });
        bool shown = false;
        QObject::connect(&titleSteps, &QTimer::timeout, [&] {
            shown = !shown;
            for (const auto& title : show.titles)
                shown ? title->show() : title->hide();
        });
        int preset = 1;
        QObject::connect(&setMoves, &QTimer::timeout, [&] {
            preset = 3 - preset;
            set->selectZoom(preset, kSetMoveMs);
        });
        QObject::connect(&sampling, &QTimer::timeout, [&] {
            memory.push_back({double(clock.elapsed()) / 1e3, residentMegabytes()});
        });
        shots.start(kShotEveryMs);
        inputs.start(kChangeInputsEveryMs);
        titleSteps.start(kTitleEveryMs);
        setMoves.start(kSetMoveEveryMs);
        sampling.start(1000);

        QEventLoop events;
        QTimer::singleShot(showSeconds() * 1000, &events, &QEventLoop::quit);
        events.exec();
        const double seconds = double(clock.elapsed()) / 1e3;
        const uint64_t ticks = window.renderLoop().tickCount() - firstTick;
        window.engine().recording()->stopRecording();
        window.stopAllStreams();
        window.engine().recording()->finishStoppedTakes();
        QCoreApplication::instance()->removeEventFilter(&tickStart);

        const PacketTimes recording = packetTimes("show.mkv");
        const std::vector<bool> seen = clipsSeen(stripColours("show.mkv"), recording.video, show.clipColours);

        const PacketTimes stream = packetTimes(server.recording(kStreamKey));
        state.counters["ticksPerSecond"] = double(ticks) / seconds;
        state.counters["tickCpuMsP50"] = percentile(tickCpuMs, 0.5);
        state.counters["tickCpuMsP95"] = percentile(tickCpuMs, 0.95);
        state.counters["movingTickCpuMsP95"] = percentile(movingTickCpuMs, 0.95);
        state.counters["guiCpuMsP50"] = percentile(guiCpuMs, 0.5);
        state.counters["guiCpuMsP95"] = percentile(guiCpuMs, 0.95);
        state.counters["avStartOffsetMs"] = (stream.audio.at(0) - stream.video.at(0)) * 1e3;
        state.counters["avEndOffsetMs"] = (last(stream.audio) - last(stream.video)) * 1e3;
        state.counters["recordingMinusClockS"] = recording.seconds - seconds;
        state.counters["recordingDroppedFrames"] =
            std::max(0.0, std::round(seconds * settings.encoder.fps) - double(recording.video.size()));
        // What the label, the log and the status said of the same take, to set beside the file's own count.
        const RecordingEngine::TakeCount take = window.engine().recording()->mainTake();
        state.counters["recordingLacksItSaid"] = double(take.dropped);
        state.counters["recordingFramesItSaid"] = double(take.frames);
        state.counters["recordingFileFrames"] = double(recording.video.size());
        state.counters["programContents"] = double(std::ranges::count(seen, true));
        state.counters["memoryMbAt1Min"] = memoryAtMinute(memory, 1);
        for (const int minute : {30, 60}) {
            if (seconds >= minute * 60)
                state.counters[fmt::format("memoryMbAt{}Min", minute)] = memoryAtMinute(memory, minute);
        }
        state.counters["memoryMbEnd"] = memory.back().megabytes;
        state.counters["memoryMbMax"] = std::ranges::max_element(memory, {}, &MemorySample::megabytes)->megabytes;
        std::string missing;
        for (size_t clip = 0; clip < seen.size(); ++clip) {
            if (!seen[clip])
                missing += fmt::format(" {}", clip + 1);
        }
        if (!missing.empty())
            state.SkipWithError(fmt::format("Clips{} never reached program", missing).c_str());
    }
}
BENCHMARK(scriptedShow)->Name("App/ScriptedShow")->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
} // namespace sorvane
