#pragma once

#include <QPointer>
#include <QString>

#include <chrono>
#include <map>
#include <optional>

namespace QKeychain {
class Job;
}

namespace sorvane {

/// Keeps the channels' stream keys in the desktop's Secret Service, and out of the settings file. A key that the
/// service does not take stays in memory for as long as this object lives.
///
/// GUI thread only. While a call waits for the service, timers and sockets are served, so the show goes on.
class StreamKeyStore {
public:
    /// @p patience is how long to wait for an answer: a locked keyring may never give one.
    explicit StreamKeyStore(std::chrono::milliseconds patience = std::chrono::seconds(3)) : m_patience(patience) {}

    /// The key under the settings key @p name: the one held in memory, else the service's, else one that an earlier
    /// version left in the settings file.
    QString read(const QString& name);

    /// An empty @p key removes the entry. False when the change is only in memory.
    bool write(const QString& name, const QString& key);

    /// Whether the service answered the last request.
    bool isReachable() const { return m_reachable; }

private:
    struct Entry {
        std::optional<QString> stored; ///< What the service is known to hold; nothing after a failed read.
        std::optional<QString> unsaved;
    };

    bool store(const QString& name, const QString& key);
    bool await(QKeychain::Job* job, const QString& name);

    std::chrono::milliseconds m_patience;
    std::map<QString, Entry> m_entries;
    QPointer<QKeychain::Job> m_unanswered;
    bool m_reachable = true;
};

} // namespace sorvane
