#pragma once

#include "network/DevToolsSession.h"
#include "support/Wait.h"

#include <QString>

namespace sorvane::test {

/// A browser tab on the guest page, worked through the browser's DevTools protocol.
class GuestBrowser {
public:
    /// The camera shows @p cameraClip, a Y4M file.
    explicit GuestBrowser(const QString& cameraClip);

    [[nodiscard]] bool connected()
    {
        return waitFor([this] { return m_session.isConnected(); });
    }

    /// Runs @p script in the page once the page has reached the call server.
    void run(const QString& script);

    void close() { m_session.stop(); }

private:
    DevToolsSession m_session{"guest", [] { return false; }};
};

/// A two-tone picture, red above blue, as a camera clip in the working folder.
QString makeCameraClip();

} // namespace sorvane::test
