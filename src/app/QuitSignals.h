#pragma once

#include "core/FileDescriptor.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace sorvane {

/// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread, so that a signal ends the show as closing its
/// window does: takes finished, streams closed. A second signal ends the process at once. One at a time, GUI thread.
class QuitSignals : public QObject {
public:
    /// @p onSignal gets the signal's name.
    explicit QuitSignals(std::function<void(const char* name)> onSignal);
    ~QuitSignals() override;

private:
    void readSignal();

    std::function<void(const char*)> m_onSignal;
    FileDescriptor m_readEnd;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace sorvane
