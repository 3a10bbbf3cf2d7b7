#pragma once

#include "core/FileDescriptor.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::test {

/// A FIFO at @p path whose reader takes nothing until release(), so that whoever writes into it is held as by a
/// stalled disk; then everything written goes to @p copyPath. Should the code under test wait for the writer all the
/// same, the pipe is released after a while and rescued() says so, so that the test fails instead of hanging.
class HeldPipe {
public:
    HeldPipe(const QString& path, const QString& copyPath) : m_path(QFile::encodeName(path)), m_copy(copyPath)
    {
        ::unlink(m_path.constData());
        if (::mkfifo(m_path.constData(), 0600) == 0)
            m_pipe = FileDescriptor(::open(m_path.constData(), O_RDONLY | O_NONBLOCK));
        // The smallest buffer, so that a little video fills it.
        ::fcntl(m_pipe.get(), F_SETPIPE_SZ, 4096);
        m_reader = std::thread([this] { drainWhenReleased(); });
    }

    ~HeldPipe()
    {
        waitUntilCopied();
        ::unlink(m_path.constData());
    }

    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    bool made() const { return m_pipe.get() >= 0; }

    void release()
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_one();
    }

    /// Releases the pipe and waits until the writer has closed it and everything it wrote is in the copy.
    void waitUntilCopied()
    {
        release();
        if (m_reader.joinable())
            m_reader.join();
    }

    bool rescued() const { return m_rescued; }

    /// Longer than any reasonable call that does not wait for the writer.
    static constexpr std::chrono::seconds kPatience{20};

private:
    void drainWhenReleased()
    {
        {
            std::unique_lock lock(m_mutex);
            m_rescued = !m_wake.wait_for(lock, kPatience, [this] { return m_released; });
        }
        QFile copy(m_copy);
        if (!made() || !copy.open(QIODevice::WriteOnly))
            return;
        ::fcntl(m_pipe.get(), F_SETFL, 0);
        char buffer[65536];
        for (ssize_t got; (got = ::read(m_pipe.get(), buffer, sizeof buffer)) > 0;)
            copy.write(buffer, got);
    }

    QByteArray m_path;
    QString m_copy;
    FileDescriptor m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::atomic<bool> m_rescued = false;
    std::thread m_reader;
};

} // namespace sorvane::test
