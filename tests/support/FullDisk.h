#pragma once

#include <csignal>

#include <sys/resource.h>

namespace sorvane::test {

/// While it lives, no file of this process grows past a few bytes, as if the disk were full. Even root is refused.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_original);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{kBytes, m_original.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }

    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_original); }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    static constexpr rlim_t kBytes = 8;
    rlimit m_original{};
};

} // namespace sorvane::test
