#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::test {

/// A FIFO that no one writes to, as a path that would block whoever opens it for reading. Should the code under test
/// block on it all the same, a writer comes by after a while and again every so often, so that the test fails on its
/// time instead of hanging.
class Fifo {
public:
    explicit Fifo(const QString& path) : m_path(QFile::encodeName(path))
    {
        ::unlink(m_path.constData());
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_rescue = std::thread([this] { rescueBlockedReaders(); });
    }

    ~Fifo()
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_rescue.join();
        ::unlink(m_path.constData());
    }

    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return m_made; }

    /// Longer than any reasonable call that does not block.
    static constexpr std::chrono::seconds kPatience{10};

private:
    void rescueBlockedReaders()
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, kPatience, [this] { return m_done; }))
            return;
        // Opening both ends never blocks; a reader waiting in open() gets its writer, then end of file.
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; })) {
            const int descriptor = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_rescue;
};

} // namespace sorvane::test
