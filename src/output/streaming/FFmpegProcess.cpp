#include "output/streaming/FFmpegProcess.h"

#include "core/Logger.h"

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr int kLargePipeBytes = 16 << 20;
constexpr int kUnprivilegedPipeBytes = 1 << 20;
constexpr int kCannotExecute = 127;
constexpr auto kTimeToFinish = 2s;
constexpr auto kTimeToTerminate = 500ms;
constexpr auto kExitPollInterval = 5ms;

struct Pipe {
    bool open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        readEnd.reset(ends[0]);
        writeEnd.reset(ends[1]);
        return true;
    }

    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

std::string systemError()
{
    return std::system_category().message(errno);
}

/// Returns the child's id, or -1.
[[gnu::noinline]] pid_t spawn(char* const* argv, int input, int errorOutput)
{
    // fork() would hold up the render loop while it copies the page tables of the replay buffer.
    const pid_t child = vfork();
    if (child != 0)
        return child;

    // The child runs in this process's memory until the exec: nothing here allocates or logs. In a process group
    // of its own, it is not ended by the Ctrl+C meant for the program, which closes the stream itself.
    setpgid(0, 0);
    if (dup2(input, STDIN_FILENO) >= 0 && dup2(errorOutput, STDERR_FILENO) >= 0) {
        if (const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC); nowhere >= 0)
            dup2(nowhere, STDOUT_FILENO);
        execvp(argv[0], argv);
    }
    _exit(kCannotExecute);
}

} // namespace

std::optional<std::string> FFmpegProcess::launch(const std::vector<std::string>& command, const std::string& fifoPath)
{
    m_inputsClosed.reset();
    unlink(fifoPath.c_str());
    if (mkfifo(fifoPath.c_str(), S_IRUSR | S_IWUSR) != 0)
        return abandonLaunch("mkfifo(" + fifoPath + ")", "mkfifo");
    m_fifoPath = fifoPath;

    Pipe input;
    if (!input.open())
        return abandonLaunch("stdin pipe2", "pipe2(stdin)");
    if (fcntl(input.writeEnd.get(), F_SETPIPE_SZ, kLargePipeBytes) < 0)
        fcntl(input.writeEnd.get(), F_SETPIPE_SZ, kUnprivilegedPipeBytes);
    Pipe errors;
    if (!errors.open())
        return abandonLaunch("stderr pipe2", "pipe2(stderr)");

    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    m_pid = spawn(argv.data(), input.readEnd.get(), errors.writeEnd.get());
    if (m_pid < 0)
        return abandonLaunch("fork()", "fork()");

    m_videoInput = std::move(input.writeEnd);
    m_errorOutput = std::move(errors.readEnd);
    fcntl(videoInput(), F_SETFL, O_NONBLOCK);
    fcntl(errorOutput(), F_SETFL, O_NONBLOCK);
    // Opened for reading too, so that this does not wait for the child to open its end.
    m_audioInput.reset(open(fifoPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!m_audioInput)
        Logger::get()->warn("FFmpegProcessStream: open({}, O_RDWR) failed: {}", fifoPath, systemError());
    Logger::get()->info("FFmpegProcessStream: child pid={} stdin_fd={} stderr_fd={} audio_fifo={}", m_pid, videoInput(),
                        errorOutput(), fifoPath);
    return std::nullopt;
}

void FFmpegProcess::closeInputs()
{
    // The name goes first: a child that opened the FIFO after its last writer left would wait for ever.
    if (!m_fifoPath.empty())
        unlink(m_fifoPath.c_str());
    m_fifoPath.clear();
    m_videoInput.reset();
    m_audioInput.reset();
    if (!m_inputsClosed)
        m_inputsClosed = steadyNow();
}

void FFmpegProcess::reap()
{
    closeInputs();
    m_errorOutput.reset();
    if (m_pid <= 0)
        return;
    int status = 0;
    if (!waitForExit(*m_inputsClosed + kTimeToFinish, status)) {
        kill(m_pid, SIGTERM);
        if (!waitForExit(steadyNow() + kTimeToTerminate, status)) {
            kill(m_pid, SIGKILL);
            waitForExit(TimePoint::max(), status);
        }
    }
    Logger::get()->info("FFmpegProcessStream: ffmpeg pid={} reaped (status={})", m_pid, status);
    m_pid = -1;
}

std::string FFmpegProcess::abandonLaunch(const std::string& logged, const char* step)
{
    const std::string reason = systemError();
    Logger::get()->error("FFmpegProcessStream: {} failed: {}", logged, reason);
    closeInputs();
    return fmt::format("{} failed: {}", step, reason);
}

bool FFmpegProcess::waitForExit(TimePoint deadline, int& status) const
{
    // An error means that the child is gone; its number may be another process's by now and must not be signalled.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (steadyNow() >= deadline)
            return false;
        std::this_thread::sleep_for(kExitPollInterval);
    }
    return true;
}

} // namespace sorvane
