#pragma once

#include "core/FileDescriptor.h"
#include "core/Time.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace sorvane {

/// The child process of a streaming channel, with the three non-blocking descriptors that lead to it. Other threads
/// may use the descriptors between launch() and closeInputs(); everything else is for the GUI thread.
class FFmpegProcess {
public:
    FFmpegProcess() = default;
    ~FFmpegProcess() { reap(); }

    /// Returns the reason when it fails. A command that cannot be executed is not noticed here: its child ends at once.
    [[nodiscard]] std::optional<std::string> launch(const std::vector<std::string>& command,
                                                    const std::string& fifoPath);

    /// Shows the child the end of its inputs, upon which it finishes the stream and exits.
    void closeInputs();

    /// Waits for the child to exit, for a limited time, and then makes it.
    void reap();

    pid_t pid() const { return m_pid; }
    int videoInput() const { return m_videoInput.get(); }
    int audioInput() const { return m_audioInput.get(); }
    int errorOutput() const { return m_errorOutput.get(); }

private:
    std::string abandonLaunch(const std::string& logged, const char* step);
    bool waitForExit(TimePoint deadline, int& status) const;

    pid_t m_pid = -1;
    FileDescriptor m_videoInput;
    FileDescriptor m_audioInput;
    FileDescriptor m_errorOutput;
    std::string m_fifoPath;
    std::optional<TimePoint> m_inputsClosed;
};

} // namespace sorvane
