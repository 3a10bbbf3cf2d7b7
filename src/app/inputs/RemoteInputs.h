#pragma once

#include "network/CallSource.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QWidget;

namespace sorvane {

class CallManagerDialog;
class CallSessionManager;
class LiveLAN;
class Production;
class TextureView;

/// Inputs that come over the network: web pages added with their own dialog, the call server with its guests and
/// the call manager, and the LAN panel. GUI thread only.
class RemoteInputs : public QObject {
    Q_OBJECT

public:
    RemoteInputs(Production& production, QWidget& window);
    ~RemoteInputs() override;

    /// Starts the call server on the first free port from 8090, once, for the guest page that @p pagePort serves. The
    /// bound port, or nothing.
    std::optional<quint16> startCallServer(quint16 pagePort);
    CallSessionManager* callServer() const;

    /// Asks for the web-page settings and adds as many inputs as asked for.
    void addWebPages();

    /// The call server must have been started for the dialog to show guests.
    void showCallManager();

    /// Works also while the engine is not running.
    void showLiveLan();

    /// Passes the mouse and keyboard over @p preview on to the web page that the preview shows, if any.
    void forwardPreviewInput(TextureView& preview);

private:
    void onGuestJoined(const std::shared_ptr<CallSource>& source);
    void onGuestLeft(SourceId id);
    void onAddGuestToScene(SourceId id);

    Production& m_production;
    QWidget& m_window;
    QPointer<CallSessionManager> m_callServer;
    QPointer<CallManagerDialog> m_callManager;
    QPointer<LiveLAN> m_liveLan;
};

} // namespace sorvane
