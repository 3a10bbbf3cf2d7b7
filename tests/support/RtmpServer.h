#pragma once

#include "support/Process.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace sorvane::test {

/// A real RTMP ingest server that saves whatever is published to it.
class RtmpServer {
public:
    /// A stream's key goes after this and a slash.
    static constexpr const char* kUrl = "rtmp://127.0.0.1:1935/live";

    /// Returns once the server listens.
    RtmpServer();

    /// The FLV file of the stream published under @p key. It grows while the stream runs.
    QString recording(const QString& key) const { return m_folder.filePath(key + ".flv"); }

    /// Runs the event loop until the stream has brought at least @p bytes.
    [[nodiscard]] bool waitForBytes(const QString& key, qint64 bytes) const;

private:
    QTemporaryDir m_folder;
    std::optional<ChildProcess> m_server;
};

} // namespace sorvane::test
