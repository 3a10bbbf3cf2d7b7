#include "support/Sandbox.h"

#include <QDir>
#include <QSettings>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvane::test {
namespace {

void require(bool succeeded, const char* what)
{
    if (succeeded)
        return;
    std::fprintf(stderr, "The test rig cannot %s: %s\n", what, std::strerror(errno));
    std::_Exit(EXIT_FAILURE);
}

/// Lets an ordinary user create a network namespace, while keeping the same ids.
void enterUserNamespace()
{
    const std::string user = std::to_string(geteuid());
    const std::string group = std::to_string(getegid());
    require(unshare(CLONE_NEWUSER) == 0, "create a user namespace");
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << user + ' ' + user + " 1";
    std::ofstream("/proc/self/gid_map") << group + ' ' + group + " 1";
}

void enterPrivateNetwork()
{
    if (unshare(CLONE_NEWNET) != 0) {
        enterUserNamespace();
        require(unshare(CLONE_NEWNET) == 0, "create a network namespace");
    }
    ifreq loopback{};
    std::strcpy(loopback.ifr_name, "lo");
    loopback.ifr_flags = IFF_UP | IFF_MULTICAST;
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    require(ioctl(control, SIOCSIFFLAGS, &loopback) == 0, "bring up loopback");
    close(control);
}

} // namespace

Sandbox::Sandbox() : m_root(QDir::tempPath() + "/sorvane-test-XXXXXX")
{
    std::signal(SIGPIPE, SIG_IGN);
    require(m_root.isValid(), "create a temporary folder");
    enterPrivateNetwork();
    enterPrivateFolders(m_root.path());
    QDir().mkpath(m_root.filePath("run"));
    QFile::setPermissions(m_root.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.filePath("run")));
    // An address at which nothing listens: with none at all, D-Bus would start a bus of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_root.filePath("run/bus")));
    for (const char* variable : {"WAYLAND_DISPLAY", "PULSE_SERVER", "http_proxy", "https_proxy", "all_proxy",
                                 "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(variable);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("LC_ALL", "C.UTF-8");
    startDisplay();
}

Sandbox::~Sandbox()
{
    kill(m_display, SIGKILL);
    waitpid(m_display, nullptr, 0);
}

void Sandbox::startAfresh()
{
    enterPrivateFolders(m_root.filePath(QString("test-%1").arg(++m_fresh)));
}

/// The runtime folder, with the sockets of the bus, the keyring and the sound server, stays for the whole process.
void Sandbox::enterPrivateFolders(const QString& folder)
{
    constexpr std::pair<const char*, const char*> kFolders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"TMPDIR", "tmp"},
        {"PWD", "work"},
    };
    const QDir root(folder);
    for (const auto& [variable, name] : kFolders) {
        const QString path = root.filePath(name);
        require(QDir().mkpath(path), "create a private folder");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    require(QDir::setCurrent(root.filePath("work")), "enter its working folder");
    // Settings find their folder once per process.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root.filePath("home/.config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root.filePath("home/.config"));
}

void Sandbox::startDisplay()
{
    int ready[2];
    require(pipe(ready) == 0, "create a pipe");
    const std::string readyFd = std::to_string(ready[1]);
    // Servers that start together under one number share a keymap file, even from different namespaces.
    const std::string display = ":" + std::to_string(getpid());

    m_display = fork();
    require(m_display >= 0, "fork");
    if (m_display == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        // Without its socket file the server is reached only by its abstract socket, inside this network namespace.
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", readyFd.c_str(), "-screen", "0", "1920x1080x24", "-dpi",
               "96", "-noreset", "-nolisten", "unix", nullptr);
        _exit(EXIT_FAILURE);
    }

    close(ready[1]);
    char last = 0;
    while (last != '\n')
        require(read(ready[0], &last, 1) == 1, "start Xvfb");
    close(ready[0]);
    qputenv("DISPLAY", display.c_str());
}

} // namespace sorvane::test
