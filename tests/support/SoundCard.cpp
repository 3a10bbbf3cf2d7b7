/*
 * Runs a PulseAudio server whose only sink is a null sink, points ALSA's default device at it, and
 * records what programs play there through the sink's monitor.
 */
#include "support/SoundCard.h"

#include "core/Files.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

QString alsaConfigPath()
{
    // QDir::home() follows HOME, so this is the home folder that is current at the time of the
    // call.
    return QDir::home().filePath(".asoundrc");
}

bool serverAnswers()
{
    ChildProcess query;
    query.start("pactl", {"info"});
    // pactl exits with an error until the server accepts connections.
    return query.waitForFinished() && query.exitCode() == 0;
}

} // namespace

SoundCard::SoundCard()
{
    EXPECT_TRUE(writeFileAtomically(alsaConfigPath(), "pcm.!default { type pulse }\nctl.!default { type pulse }\n"));
    // Without "norewinds" an idle sink renders two seconds ahead, and a new stream waits that long to be heard.
    m_server.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm", "--use-pid-file=no",
                                  "-L", "module-null-sink sink_name=out rate=48000 format=float32le norewinds=1", "-L",
                                  "module-native-protocol-unix auth-anonymous=1"});
    EXPECT_TRUE(m_server.waitForStarted() && waitFor(serverAnswers))
        << "The sound server does not start: " << m_server.readAllStandardError().toStdString();
}

SoundCard::~SoundCard()
{
    QFile::remove(alsaConfigPath());
}

std::vector<float> SoundCard::capture(int frames) const
{
    // Two interleaved channels: 480 frames make 960 floats, or 3840 bytes.
    std::vector<float> samples(size_t(frames) * 2);
    const auto size = qint64(samples.size() * sizeof(float));

    ChildProcess recorder;
    recorder.start("parec",
                   {"--device=out.monitor", "--format=float32le", "--rate=48000", "--channels=2", "--latency-msec=20"});
    // A failed expectation does not return, so after a timeout the samples that never came stay 0.
    // Otherwise the recorder may have brought more than was asked for; the surplus is dropped when
    // it ends with this function.
    EXPECT_TRUE(waitFor([&] { return recorder.bytesAvailable() >= size; })) << "Nothing comes from the sound card";
    recorder.read(reinterpret_cast<char*>(samples.data()), size);
    return samples;
}

} // namespace sorvane::test
