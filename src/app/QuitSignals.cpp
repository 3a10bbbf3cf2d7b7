#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace sorvane {
namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// What the handler may touch: it runs on any thread, between any two instructions.
std::atomic<int> g_writeEnd = -1;
std::atomic<bool> g_received = false;

void onQuitSignal(int number)
{
    if (g_received.exchange(true)) {
        // The second one: the operator does not wait for the show to finish.
        std::signal(number, SIG_DFL);
        raise(number);
        return;
    }
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
}

const char* nameOf(int number)
{
    switch (number) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "SIGHUP";
    }
}

} // namespace

QuitSignals::QuitSignals(std::function<void(const char*)> onSignal) : m_onSignal(std::move(onSignal))
{
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd.reset(ends[0]);
    g_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        sigaction(number, &action, nullptr);
}

// The handler stays: once the window is going, a first signal finds nobody to tell and the show goes on ending as it
// was, and a second one ends it at once.
QuitSignals::~QuitSignals() = default;

void QuitSignals::readSignal()
{
    unsigned char number = 0;
    while (read(m_readEnd.get(), &number, 1) == 1)
        m_onSignal(nameOf(number));
}

} // namespace sorvane
