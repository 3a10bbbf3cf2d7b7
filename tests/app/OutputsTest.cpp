#include "app/WindowFixture.h"

#include "core/Files.h"
#include "engine/SceneCompositor.h"
#include "output/OutputManager.h"
#include "output/panels/OutputPanel.h"
#include "output/panels/StreamingSettingsDialog.h"
#include "output/recording/RecordingEngine.h"
#include "output/replay/InstantReplay.h"
#include "output/streaming/FFmpegCommand.h"
#include "support/MediaProbe.h"
#include "support/RtmpServer.h"
#include "support/SoundCard.h"
#include "support/SoundSource.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace sorvane::test {
namespace {

class Outputs : public WindowFixture {
protected:
    static constexpr QColor kOnAir{220, 30, 30};

    void SetUp() override
    {
        settings.clear();
        WindowFixture::SetUp();
        compositor().setOutputSize(320, 180);
        addColor(kOnAir);
        production().cut();
        ASSERT_TRUE(programShows(kOnAir));
    }

    /// A small channel, to spare the machine.
    void configure(int channel, const QString& url)
    {
        settings.setValue(QString("streaming/ch%1/url").arg(channel), url);
        settings.setValue(QString("streaming/ch%1/quality").arg(channel), "480p");
    }

    QPushButton& barButton(const QString& text) { return *findByText<QPushButton>(window.view().outputPanel(), text); }
    bool isLit(const QString& text) { return barButton(text).property("running").toBool(); }
    bool hasTap() { return window.engine().audio().callback().outputTap().outputTapFn != nullptr; }

    QSettings settings{"Sorvane", "Sorvane"};
};

class OutputsWithSound : public Outputs {
    SoundCard m_card;
};

TEST_F(OutputsWithSound, TheStreamButtonPublishesPictureAndSoundUntilAStopIsConfirmed)
{
    const RtmpServer server;
    production().addSourceOffPreview(
        std::make_shared<SoundSource>(production().registry().nextId(), stereoTone(440, 0.5f)));
    configure(0, RtmpServer::kUrl);
    settings.setValue("streaming/ch0/streamKey", "s3cret");
    click(window, "Courant ▾");
    ASSERT_TRUE(server.waitForBytes("s3cret", 300'000));
    ASSERT_TRUE(waitFor([&] { return barButton("Courant ▾").toolTip().startsWith("ch1 Live"); }));

    prompts().buttons = {QMessageBox::No, QMessageBox::Yes};
    click(window, "Courant ▾");
    EXPECT_TRUE(isLit("Courant ▾") && hasTap());
    click(window, "Courant ▾");
    runTicks();
    EXPECT_FALSE(isLit("Courant ▾") || hasTap() || logged("s3cret"));

    const QString received = server.recording("s3cret");
    EXPECT_TRUE(showsTwoTones(decodeFrame(received, 10), kOnAir, kOnAir));
    const QByteArray bytes = run("ffmpeg", {"-v", "error", "-i", received, "-f", "f32le", "-"});
    const std::span sound(reinterpret_cast<const float*>(bytes.constData()), size_t(bytes.size()) / sizeof(float));
    ASSERT_FALSE(sound.empty());
    EXPECT_NEAR(std::ranges::max(sound), 0.5, 0.2);
}

TEST_F(Outputs, TheStreamAndRecordKeysPressTheirButtonsAndAskWhatAClickAsks)
{
    configure(0, "udp://127.0.0.1:9000");
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    const auto press = [&](Qt::Key key) { QTest::keyClick(&window, key, Qt::ControlModifier); };

    press(Qt::Key_T);
    ASSERT_TRUE(isLit("Courant ▾") && hasTap());
    // The settings ask for a hardware encoder, which a channel does not use.
    EXPECT_TRUE(logged("Stream: encoder = libx264"));
    prompts().buttons = {QMessageBox::No, QMessageBox::Yes};
    press(Qt::Key_T);
    EXPECT_TRUE(isLit("Courant ▾"));
    press(Qt::Key_T);
    EXPECT_FALSE(isLit("Courant ▾") || hasTap());
    ASSERT_EQ(prompts().messages.size(), 2u);
    EXPECT_EQ(prompts().messages.back().text, "Arrêter le streaming ?");

    press(Qt::Key_R);
    EXPECT_TRUE(isLit("Enregistrer"));
    runTicks(10);
    press(Qt::Key_R);
    EXPECT_FALSE(isLit("Enregistrer"));
    window.shutdownEngine();
    EXPECT_GT(probe("recordings/output.mkv").frames, 0);
}

TEST_F(Outputs, WithoutAnAddressTheSettingsOpenAndTheirStopIsNoError)
{
    const auto watch = whenOpened<StreamingSettingsDialog>([&](StreamingSettingsDialog& dialog) {
        for (const QString channel : {"1", "2"}) {
            click(dialog, channel);
            dialog.findChild<QLineEdit*>("url")->setText("udp://127.0.0.1:900" + channel);
        }
        click(dialog, "Start All");
        click(dialog, "⏹ Stop 2");
        EXPECT_TRUE(dialog.isChannelLive(0) && isLit("Courant ▾") && hasTap());
        click(dialog, "● 1");
        click(dialog, "⏹ Stop 1");
        dialog.reject();
    });
    EXPECT_FALSE(window.startStreamHook());
    runTicks();
    EXPECT_EQ(logCount("started to 'udp://"), 2);
    EXPECT_FALSE(isLit("Courant ▾") || hasTap());
    EXPECT_NE(barButton("Courant ▾").toolTip(), "Error");
}

TEST_F(Outputs, TheChannelMenuHidesSecretsAndLosingEveryChannelIsAnError)
{
    configure(2, "udp://me:password@127.0.0.1:9000?comment=" + QString(30, 'x'));
    QStringList texts;
    const auto watch = whenOpened<QMenu>([&](QMenu& menu) {
        for (const QAction* action : menu.actions())
            texts.append(action->text());
        menu.actions().first()->trigger();
        menu.close();
    });
    window.onShowStreamChannelMenu();
    EXPECT_EQ(texts.value(2), "Démarrer diffusion 3 — udp://****@127.0.0.1:9000?comment=xxxxxxxxxxxxxxxxx…");
    ASSERT_TRUE(logged("Started 1 stream(s) via popup"));

    // The child dies, and a folder in the FIFO's place keeps the next one from starting.
    const QString fifo = QString::fromStdString(audioFifoPath(2));
    ASSERT_TRUE(QFile::remove(fifo) && QDir().mkdir(fifo));
    kill(logLines().filter("started (pid=").last().section('=', 1).chopped(1).toInt(), SIGKILL);
    EXPECT_TRUE(waitFor([&] { return barButton("Courant ▾").toolTip() == "Error"; }));
    QDir().rmdir(fifo);
    EXPECT_FALSE(isLit("Courant ▾") || hasTap() || window.streaming().isStreaming());
}

TEST_F(Outputs, RecordersWriteTheProgramAndAreFinishedByTheShutdown)
{
    click(window, "Enregistrer");
    click(window, "Enreg.2");
    click(window, "MultiCorder");
    EXPECT_TRUE(isLit("Enregistrer") && isLit("Enreg.2"));
    EXPECT_EQ(prompts().messages.size(), 1u) << "the main recorder is taken";
    runTicks(10);
    const auto* loss = window.findChild<QLabel*>("recordLoss");
    ASSERT_TRUE(loss);
    EXPECT_TRUE(loss->isVisible());
    EXPECT_EQ(loss->text(), "Perdues : 0");
    EXPECT_THAT(barButton("Enregistrer").toolTip().toStdString(),
                testing::MatchesRegex("Enregistrement — [0-9]+ images, 0 perdues"));
    click(window, "Enregistrer");
    EXPECT_FALSE(isLit("Enregistrer") || loss->isVisible());
    click(window, "MultiCorder");
    runTicks(10);
    window.shutdownEngine();

    for (const char* path : {"recordings/output.mkv", "recordings/output_secondary.mkv", "multicorder_output.mkv"}) {
        const MediaInfo info = probe(path);
        EXPECT_EQ(info.size, QSize(320, 180)) << path;
        EXPECT_GT(info.seconds, 0.1) << path;
        EXPECT_TRUE(showsTwoTones(decodeFrame(path, info.frames - 1), kOnAir, kOnAir)) << path;
    }
}

TEST_F(Outputs, FailedStartsLeaveTheirButtonsDark)
{
    QDir("recordings").removeRecursively();
    ASSERT_TRUE(writeFileAtomically("recordings", "a file in the folder's place"));
    click(window, "Enregistrer");
    click(window, "VCam");
    QFile::remove("recordings");
    EXPECT_FALSE(isLit("Enregistrer") || isLit("VCam"));
    EXPECT_EQ(prompts().messages.size(), 1u);
    EXPECT_TRUE(logged("Failed to start virtual camera"));
}

TEST_F(Outputs, TheReplayPanelMarksAndPlaysTheProgram)
{
    trigger(window, "Instant &Replay");
    runTicks();
    click(window, "Mark IN");
    runTicks();
    click(window, "Mark OUT");
    click(window, "PLAY");
    const auto replayed = window.engine().replay()->frameAtPlayhead();
    ASSERT_NE(replayed, nullptr);
    EXPECT_THAT(frameView(replayed->toBundle()).pixelColor(5, 5), ColorNear(kOnAir, 3));
}

} // namespace
} // namespace sorvane::test
