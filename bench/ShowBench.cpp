// A whole show on the real window: four full HD clips, a virtual set whose camera moves between two presets and whose
// window keys a live input, two titles moving in and out, a take every two seconds, one stream to a local RTMP server,
// one recording, and inputs added and removed throughout. It runs for SORVANE_SHOW_SECONDS (ten minutes unless set)
// and reports what an operator would notice. The processor times are the GUI thread's, so with software OpenGL they
// include the drawing itself.

#include "VirtualSetStudio.h"
#include "app/MainWindow.h"
#include "engine/SceneCompositor.h"
#include "output/recording/RecordingEngine.h"
#include "sources/ColorSource.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"
#include "support/MediaProbe.h"
#include "support/Process.h"
#include "support/RtmpServer.h"
#include "support/SoundCard.h"
#include "titles/TitleCanvas.h"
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
#include <ctime>
#include <unistd.h>

namespace sorvane {
namespace {

constexpr char kStreamKey[] = "show";
constexpr int kClipCount = 4;
constexpr int kTakeEveryMs = 2000;
constexpr int kChangeInputsEveryMs = 5000;
constexpr int kTitleEveryMs = 3000;
constexpr int kSetMoveEveryMs = 4000;
constexpr int kSetMoveMs = 2000;

int showSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("SORVANE_SHOW_SECONDS");
    return seconds > 0 ? seconds : 600;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double residentMegabytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return double(fields.value(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + std::ptrdiff_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

/// Notes the GUI thread's processor time when the window's tick timer fires, which is where a tick begins.
class TickStart : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && receiver->objectName() == "renderTimer")
            cpuMs = threadCpuMs();
        return false;
    }

    double cpuMs = threadCpuMs();
};

std::shared_ptr<TitleSource> makeTitle(SourceId id, const QString& text, double top)
{
    auto canvas = std::make_unique<TitleCanvas>(1920, 1080);
    canvas->addElement({.type = TitleElementType::Rect, .rect = {40, top, 1400, 160}});
    canvas->addElement({.text = text, .rect = {60, top + 40, 1200, 90}, .fontSize = 48});
    auto title = std::make_shared<TitleSource>(id, text.toStdString(), 1920, 1080);
    title->setCanvas(std::move(canvas), 1, 1, 500);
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

/// The first audio and video timestamps of the file, and the last, in seconds.
struct StreamTimes {
    double firstVideo = -1, lastVideo = -1, firstAudio = -1, lastAudio = -1;
};

StreamTimes streamTimes(const QString& path)
{
    StreamTimes times;
    const QJsonDocument report = QJsonDocument::fromJson(test::run(
        "ffprobe", {"-v", "error", "-of", "json", "-show_entries", "packet=codec_type,pts_time", "file:" + path}));
    for (const QJsonValue packet : report["packets"].toArray()) {
        const double time = packet["pts_time"].toString().toDouble();
        const bool video = packet["codec_type"] == "video";
        double& first = video ? times.firstVideo : times.firstAudio;
        double& last = video ? times.lastVideo : times.lastAudio;
        if (first < 0)
            first = time;
        last = std::max(last, time);
    }
    return times;
}

/// A presenter in front of a green screen, keyed into the set's window, and the set over the whole picture on the first
/// overlay channel.
std::shared_ptr<VirtualSetSource> addStudio(MainWindow& window)
{
    Production& production = window.production();
    const QString path =
        test::makeClip("presenter.mp4", {.video = "testsrc2=size=960x720:rate=30,pad=1920:1080:480:180:color=0x00FF00",
                                         .seconds = 10.0});
    const auto presenter =
        std::make_shared<MediaFileSource>(production.registry().nextId(), "Présentateur", path.toStdString());
    presenter->setLoop(true);
    production.addSourceOffPreview(presenter);
    const auto set = std::make_shared<VirtualSetSource>(production.registry().nextId(), "Studio",
                                                        bench::studioConfig(presenter->id()), &production.registry());
    production.addSourceOffPreview(set);
    production.toggleOverlay(set->id(), 0);
    // An overlay of this kind lands in a corner until the operator places it.
    window.engine().compositor()->setOverlayChannelTransform(0, {});
    return set;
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

    for (int index = 0; index < kClipCount; ++index) {
        const QString path =
            test::makeClip(QString("clip%1.mp4").arg(index),
                           {.video = QString("testsrc2=size=1920x1080:rate=30,hue=h=%1").arg(index * 90),
                            .audio = "sine=440",
                            .seconds = 10.0});
        const auto clip = std::make_shared<MediaFileSource>(production.registry().nextId(), "Clip", path.toStdString());
        clip->setLoop(true);
        production.addSourceAsScene(clip);
    }
    // The set lies on the first overlay channel, under the titles, so that it is on air throughout whatever the takes
    // put on program.
    const std::shared_ptr<VirtualSetSource> set = addStudio(window);
    std::vector<std::shared_ptr<TitleSource>> titles;
    for (const auto& [text, top, channel] : {std::tuple{"Premier titre", 760.0, 1}, {"Second titre", 80.0, 2}}) {
        titles.push_back(makeTitle(production.registry().nextId(), text, top));
        production.addSourceAsScene(titles.back());
        production.toggleOverlay(titles.back()->id(), channel);
    }

    for (auto _ : state) {
        window.startStreamHook();
        RecordingConfig recording{.outputPath = "show.mkv", .container = "mkv"};
        window.engine().recording()->startRecording(recording);
        QElapsedTimer clock;
        clock.start();

        // The tick's own time, and everything the thread did from one tick to the next, painting included.
        std::vector<double> tickCpuMs;
        std::vector<double> movingTickCpuMs;
        std::vector<double> guiCpuMs;
        std::vector<double> memory;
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

        QTimer takes, inputs, titleSteps, setMoves, sampling;
        QObject::connect(&takes, &QTimer::timeout, [&] { production.cut(); });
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
            for (const auto& title : titles)
                shown ? title->show() : title->hide();
        });
        int preset = 1;
        QObject::connect(&setMoves, &QTimer::timeout, [&] {
            preset = 3 - preset;
            set->selectZoom(preset, kSetMoveMs);
        });
        QObject::connect(&sampling, &QTimer::timeout, [&] { memory.push_back(residentMegabytes()); });
        takes.start(kTakeEveryMs);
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

        const StreamTimes times = streamTimes(server.recording(kStreamKey));
        state.counters["ticksPerSecond"] = double(ticks) / seconds;
        state.counters["tickCpuMsP50"] = percentile(tickCpuMs, 0.5);
        state.counters["tickCpuMsP95"] = percentile(tickCpuMs, 0.95);
        state.counters["movingTickCpuMsP95"] = percentile(movingTickCpuMs, 0.95);
        state.counters["guiCpuMsP50"] = percentile(guiCpuMs, 0.5);
        state.counters["guiCpuMsP95"] = percentile(guiCpuMs, 0.95);
        state.counters["avStartOffsetMs"] = (times.firstAudio - times.firstVideo) * 1e3;
        state.counters["avEndOffsetMs"] = (times.lastAudio - times.lastVideo) * 1e3;
        state.counters["recordingMinusClockS"] = test::probe("show.mkv").seconds - seconds;
        state.counters["memoryMbAt1Min"] = memory.at(std::min<size_t>(60, memory.size() - 1));
        state.counters["memoryMbEnd"] = memory.back();
        state.counters["memoryMbMax"] = *std::ranges::max_element(memory);
    }
}
BENCHMARK(scriptedShow)->Name("App/ScriptedShow")->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
} // namespace sorvane
