#pragma once

#include "support/Process.h"

#include <QString>

namespace sorvane::test {

/// An unlocked Secret Service, for this process and the programs that it starts. Without one, the rig has none.
/// What it holds lasts as long as the test process's home folder.
class Keyring {
public:
    Keyring();
    ~Keyring();

    /// The secret that Sorvane keeps under @p name, as another program finds it; empty when there is none.
    QString lookup(const QString& name) const;

    /// Off, it is like a locked keyring whose prompt nobody answers.
    void setAnswering(bool answering);

private:
    ChildProcess m_daemon;
};

} // namespace sorvane::test
