/*
 * Feeds web pages, call guests and the LAN panel into the production. The call server reports
 * guests by signal: one that joins goes to the production, one that leaves is removed by its id,
 * and the call manager uses the same id to ask for a guest's scene. The server, the call manager
 * and the LAN finder are built on first need and then reused. They are held in guarded pointers,
 * which turn null if the object is deleted elsewhere.
 */
#include "app/inputs/RemoteInputs.h"

#include "app/inputs/BrowserPreviewInput.h"
#include "core/Logger.h"
#include "core/OutsideText.h"
#include "engine/SourceRegistry.h"
#include "network/BrowserSource.h"
#include "network/CallSessionManager.h"
#include "network/LiveLAN.h"
#include "network/panels/BrowserConfigDialog.h"
#include "network/panels/CallManagerDialog.h"
#include "network/panels/LanDialog.h"
#include "studio/Production.h"

#include <QWidget>

namespace sorvane {

RemoteInputs::RemoteInputs(Production& production, QWidget& window) : m_production(production), m_window(window) {}

RemoteInputs::~RemoteInputs() = default;

CallSessionManager* RemoteInputs::callServer() const
{
    return m_callServer;
}

// Nothing comes back both when listening fails and when a server object exists already, so a
// second call does not report the port of the first.
std::optional<quint16> RemoteInputs::startCallServer(quint16 pagePort)
{
    if (m_callServer)
        return std::nullopt;
    m_callServer = new CallSessionManager(&m_window);
    // Set before listening starts, so that the page port is known before the first guest can
    // connect.
    m_callServer->setPagePort(pagePort);
    const bool listening = m_callServer->listen(CallSessionManager::kDefaultPort);
    if (listening)
        Logger::get()->info("CallSessionManager started on ws://0.0.0.0:{}", m_callServer->port());
    else
        Logger::get()->warn("CallSessionManager failed to start on ports 8090-8099");
    connect(m_callServer, &CallSessionManager::sourceAdded, this,
            [this](const std::shared_ptr<CallSource>& source) { onGuestJoined(source); });
    connect(m_callServer, &CallSessionManager::sourceRemoved, this, &RemoteInputs::onGuestLeft);
    return listening ? std::optional(m_callServer->port()) : std::nullopt;
}

void RemoteInputs::onGuestJoined(const std::shared_ptr<CallSource>& source)
{
    if (!source)
        return;
    m_production.addSourceOffPreview(source);
    Logger::get()->info("Call source id={} registered", source->info().id);
}

void RemoteInputs::onGuestLeft(SourceId id)
{
    // The guest's scene stays, showing a missing input.
    m_production.removeSource(id);
    Logger::get()->info("Call source id={} removed", id);
}

void RemoteInputs::onAddGuestToScene(SourceId id)
{
    // The registry is consulted only while the engine runs; a stopped engine and an unknown id
    // both end as a null source.
    const std::shared_ptr<ISource> source = m_production.isRunning() ? m_production.registry().source(id) : nullptr;
    if (!source)
        return;
    bool shown = false;
    // Looks for a scene that shows this guest already. If guest 7 is found in scene 2, the loop
    // ends there and no second scene is appended, but the two signals below are still emitted.
    for (int index = 0; index < int(m_production.scenes().size()) && !shown; ++index) {
        const std::shared_ptr<ISource> first = m_production.sourceForScene(index);
        shown = first && first->id() == id;
    }
    if (!shown)
        m_production.appendScene(*source);
    emit m_production.inputsChanged();
    emit m_production.tallyChanged();
    Logger::get()->info("Call source {} sent to scene", id);
}

void RemoteInputs::addWebPages()
{
    if (!m_production.isRunning())
        return;
    BrowserConfigDialog dialog(&m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString url = dialog.url();
    // A bare scheme names no page, so it counts as an empty address.
    if (url.isEmpty() || url == "https://")
        return;
    for (int made = 0; made < dialog.instanceCount(); ++made) {
        // Each copy needs an id of its own, which also names it: with ids 12 and 13, two copies
        // become "Web 12" and "Web 13" with the same address and settings.
        const SourceId id = m_production.registry().nextId();
        auto source = std::make_shared<BrowserSource>(id, fmt::format("Web {}", id), url, dialog.frameWidth(),
                                                      dialog.frameHeight());
        source->setFps(dialog.fps());
        source->setEngineVersion(dialog.engineVersion());
        source->setDisableGpu(dialog.disableGpu());
        source->setCustomCss(dialog.customCss());
        source->setCategory("Navigateur Web");
        Logger::get()->info("BrowserSource added (id={}, url={})", id, url);
        // Added last, once all the settings are in place.
        m_production.addSourceAsScene(source);
    }
}

void RemoteInputs::showCallManager()
{
    if (!m_callManager) {
        m_callManager = new CallManagerDialog(m_callServer,
                                              m_production.isRunning() ? &m_production.registry() : nullptr, &m_window);
        connect(m_callManager, &CallManagerDialog::addSourceRequested, this, &RemoteInputs::onAddGuestToScene);
    }
    m_callManager->show();
    m_callManager->raise();
    m_callManager->activateWindow();
}

void RemoteInputs::showLiveLan()
{
    if (!m_liveLan) {
        m_liveLan = new LiveLAN(&m_window);
        // Connected only when the finder is created; connecting at each opening of the panel would
        // log every host several times.
        connect(m_liveLan, &LiveLAN::hostDiscovered, this, [](const QString& name, const QHostAddress& address) {
            Logger::get()->info("LiveLAN: host discovered '{}' @ {}", outsideText(name), address.toString());
        });
        connect(m_liveLan, &LiveLAN::hostLost, this,
                [](const QString& name) { Logger::get()->info("LiveLAN: host lost '{}'", outsideText(name)); });
    }
    LanDialog dialog(*m_liveLan, &m_window);
    dialog.exec();
}

void RemoteInputs::forwardPreviewInput(TextureView& preview)
{
    // The view owns it.
    new BrowserPreviewInput(preview, [this] {
        return std::dynamic_pointer_cast<BrowserSource>(m_production.sourceForScene(m_production.previewIndex()));
    });
}

} // namespace sorvane
