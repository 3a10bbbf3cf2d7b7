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

private:
    void enterPrivateFolders();
    void startDisplay();

    QTemporaryDir m_root;
    pid_t m_display = -1;
};

} // namespace sorvane::test
