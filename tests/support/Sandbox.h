#pragma once

#include <QTemporaryDir>

#include <sys/types.h>

namespace sorvane::test {

/// Cuts a test or benchmark process off from the machine and from its neighbours. It gets a network of its own with
/// nothing but loopback, so fixed ports never clash; an X server of its own, so nobody takes its focus; and an empty
/// home and working folder. Create it first in main(), before any thread. Ends the process when it cannot.
class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox();

    /// Gives what runs next an empty home, settings and working folder of its own, as a process of its own would
    /// have: a test never finds what an earlier one of the same process left.
    void startAfresh();

private:
    void enterPrivateFolders(const QString& folder);
    void startDisplay();

    QTemporaryDir m_root;
    int m_fresh = 0;
    pid_t m_display = -1;
};

} // namespace sorvane::test
