#include "WindowFixture.h"
#include "app/SettingsDialog.h"
#include "app/monitors/MonitorPanel.h"
#include "app/monitors/MultiviewWidget.h"
#include "app/monitors/TelestratorTools.h"
#include "app/monitors/TelestratorWidget.h"
#include "app/monitors/TextureView.h"
#include "app/monitors/WaveformWidget.h"
#include "core/Files.h"
#include "engine/SceneCompositor.h"
#include "output/recording/RecordingEngine.h"
#include "support/Clips.h"
#include "support/FakeSource.h"
#include "support/MediaProbe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>

namespace sorvane {
namespace {

using test::click;
using test::trigger;
using testing::ElementsAre;

struct Monitoring : test::WindowFixture {
    void addTwoTone(const QColor& top, const QColor& bottom)
    {
        const SourceId id = window.engine().registry().nextId();
        production().addSourceAsScene(std::make_shared<test::FakeSource>(id, "Tones", test::twoToneImage(top, bottom)));
    }

    void putOnAir(const QColor& color)
    {
        addColor(color);
        production().cut();
        ASSERT_TRUE(programShows(color));
    }

    void chooseOutputSize(const QString& preset)
    {
        const auto watch = test::whenOpened<SettingsDialog>([&](SettingsDialog& dialog) {
            dialog.findChild<QComboBox*>("video/resolution")->setCurrentText(preset);
            click(dialog, "OK");
        });
        trigger(window, "Settin&gs...");
    }

    static MultiviewWidget* multiview()
    {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<MultiviewWidget*>(candidate))
                return found;
        }
        return nullptr;
    }
};

TEST_F(Monitoring, MultiviewShowsPreviewAndProgramUpright)
{
    addTwoTone(Qt::red, Qt::blue);
    production().cut();
    ASSERT_TRUE(programShows(Qt::red, {0.5, 0.1}));
    trigger(window, "&Multiview");
    addTwoTone(Qt::green, Qt::yellow);

    const std::pair<QPoint, QColor> expected[] = {
        {{213, 90}, Qt::green}, {{213, 270}, Qt::yellow},    {{640, 90}, Qt::red},
        {{640, 270}, Qt::blue}, {{1066, 180}, {20, 20, 31}}, {{4, 180}, {232, 128, 0}},
    };
    for (const auto& [point, color] : expected) {
        EXPECT_TRUE(test::waitFor([&] {
            return test::isNear(multiview()->grabFramebuffer().pixelColor(point), color);
        })) << point.x()
            << ", " << point.y();
    }
}

TEST_F(Monitoring, MultiviewIsOneWindowThatClosesWithTheEngine)
{
    trigger(window, "&Multiview");
    multiview()->close();
    ASSERT_TRUE(test::waitFor([] { return !multiview(); }));

    trigger(window, "&Multiview");
    trigger(window, "&Multiview");
    runTicks();
    ASSERT_TRUE(multiview());
    window.shutdownEngine();
    EXPECT_FALSE(multiview());
}

TEST_F(Monitoring, ScopesFollowTheProgram)
{
    trigger(window, "&Scopes");
    click(window, "Vectorscope");
    putOnAir(Qt::white);
    auto* scope = window.findChild<WaveformWidget*>();
    EXPECT_TRUE(test::waitFor(
        [&] { return scope->grab().toImage().pixelColor(scope->width() / 2, scope->height() / 2) == Qt::white; }));
}

TEST_F(Monitoring, TelestratorDrawsOverTheMonitorButNotOnAir)
{
    putOnAir(Qt::blue);
    TextureView& view = window.view().programMonitor().view();
    const QPoint middle = view.rect().center();
    const QPoint inWindow = view.mapTo(&window, middle);

    trigger(window, "T&elestrator");
    runTicks();
    auto* layer = qobject_cast<TelestratorWidget*>(window.childAt(inWindow));
    ASSERT_TRUE(layer);
    test::drag(*layer, middle - QPoint(50, 0), middle + QPoint(50, 0));
    window.findChild<TelestratorTools*>()->close();
    runTicks();

    EXPECT_EQ(window.childAt(inWindow), &view);
    EXPECT_EQ(window.grab().toImage().pixelColor(inWindow), QColor(Qt::red));
    EXPECT_TRUE(programShows(Qt::blue));
}

TEST_F(Monitoring, OutputSizeTakesEffectAtOnce)
{
    putOnAir(Qt::red);
    trigger(window, "&Multiview");
    chooseOutputSize("1080x1920 (9:16 Vertical)");
    EXPECT_TRUE(test::findByText<QLabel>(window, "1080x1920p60"));
    EXPECT_TRUE(test::logged("Output resolution changed to 1080x1920"));

    ASSERT_TRUE(test::waitFor([this] { return window.programFeed().latestFrame()->height == 1920; }));
    EXPECT_TRUE(programShows(Qt::red, {0.95, 0.95}));
    EXPECT_THAT(multiview()->grabFramebuffer().pixelColor(640, 180), test::ColorNear(Qt::red, 3));
}

TEST_F(Monitoring, RecordingGoesOnAtItsOwnSizeWhenTheOutputSizeChanges)
{
    const auto recorded = [this] {
        const uint64_t frame = window.programFeed().latestFrame()->sequence;
        return test::waitFor([&] { return window.engine().recording()->lastFrameNumber() > frame; });
    };
    compositor().setOutputSize(320, 180);
    putOnAir(Qt::red);
    window.onStartRecording();
    ASSERT_TRUE(recorded());

    chooseOutputSize("720x576 (SD PAL)");
    addTwoTone(Qt::green, Qt::blue);
    production().cut();
    ASSERT_TRUE(programShows(Qt::green, {0.5, 0.1}));
    EXPECT_EQ(window.programFeed().latestFrame()->height, 576);
    ASSERT_TRUE(recorded());
    window.shutdownEngine();

    const QString path = "recordings/output.mkv";
    const test::MediaInfo info = test::probe(path);
    EXPECT_EQ(info.size, QSize(320, 180));
    EXPECT_TRUE(test::showsTwoTones(test::decodeFrame(path), Qt::red, Qt::red));
    EXPECT_TRUE(test::showsTwoTones(test::decodeFrame(path, info.frames - 1), Qt::green, Qt::blue));
}

TEST(Settings, OkStoresEveryFieldButNotTheStreamKey)
{
    QSettings settings("Sorvane", "Sorvane");
    settings.clear();
    SettingsDialog dialog;
    const QSignalSpy sizes(&dialog, &SettingsDialog::resolutionChanged);
    dialog.findChild<QLineEdit*>("stream/rtmpUrl")->setText("rtmp://ingest.test/app/live_s3cret");
    dialog.findChild<QComboBox*>("video/resolution")->setCurrentText("Custom...");
    for (QSpinBox* side : dialog.findChildren<QSpinBox*>()) {
        if (side->suffix() == " px W")
            side->setValue(640);
    }
    test::prompts().paths = {{"/shows"}};
    click(dialog, "Browse…");
    click(dialog, "Browse…"); // cancelled

    click(dialog, "Cancel");
    EXPECT_TRUE(settings.allKeys().isEmpty() && sizes.isEmpty());

    click(dialog, "OK");
    EXPECT_THAT(sizes, ElementsAre(QVariantList{640, 1080}));
    EXPECT_EQ(settings.allKeys().size(), 19);
    const std::pair<QString, QVariant> expected[] = {
        {"general/darkTheme", true},
        {"video/resolution", "Custom..."},
        {"video/outputWidth", 640},
        {"video/framerate", "60"},
        {"audio/sampleRate", "48000 Hz"},
        {"stream/bitrate", 6000},
        {"record/path", "/shows"},
        {"record/segmented", false},
        {"stream/rtmpUrl", "rtmp://ingest.test/app/****"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(settings.value(key).toString(), value.toString());
    EXPECT_FALSE(readFile(settings.fileName()).value().contains("s3cret"));
}

} // namespace
} // namespace sorvane
