#include "support/Keyring.h"

#include "core/Files.h"
#include "support/Wait.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>

#include <dlfcn.h>

namespace sorvane::test {
namespace {

/// It names no service folder, so the bus starts nothing by itself.
constexpr const char* kBusConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>)";

/// The bus ends only with this process: GLib terminates a process whose session bus goes away.
void startSessionBus()
{
    static ChildProcess* bus = nullptr;
    if (bus)
        return;
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    const QString configuration = QDir::temp().filePath("bus.conf");
    EXPECT_TRUE(writeFileAtomically(configuration, QString(kBusConfiguration).arg(address).toUtf8()));
    bus = new ChildProcess;
    bus->start("dbus-daemon", {"--nofork", "--print-address", "--config-file", configuration});
    EXPECT_TRUE(bus->waitForReadyRead(-1)) << "The session bus does not start";
}

QByteArray outputOf(const QString& program, const QStringList& arguments)
{
    ChildProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

bool isUnlocked()
{
    return outputOf("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                                  "/org/freedesktop/secrets/aliases/default", "org.freedesktop.DBus.Properties.Get",
                                  "string:org.freedesktop.Secret.Collection", "string:Locked"})
        .contains("false");
}

/// The secret library that the key store loads keeps its session with a daemon for the whole process; a later daemon
/// knows nothing of that session and refuses every secret.
void forgetTheDaemon()
{
    void* library = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return;
    if (auto* disconnect = reinterpret_cast<void (*)()>(dlsym(library, "secret_service_disconnect")))
        disconnect();
    dlclose(library);
}

} // namespace

Keyring::Keyring()
{
    forgetTheDaemon();
    startSessionBus();
    m_daemon.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    m_daemon.write("password");
    m_daemon.closeWriteChannel();
    EXPECT_TRUE(waitFor(isUnlocked)) << "The keyring does not start";
}

QString Keyring::lookup(const QString& name) const
{
    return outputOf("secret-tool", {"lookup", "server", "Sorvane", "user", name});
}

Keyring::~Keyring()
{
    setAnswering(true);
    m_daemon.stop();
    forgetTheDaemon();
}

void Keyring::setAnswering(bool answering)
{
    if (m_daemon.state() == QProcess::Running)
        kill(pid_t(m_daemon.processId()), answering ? SIGCONT : SIGSTOP);
}

} // namespace sorvane::test
