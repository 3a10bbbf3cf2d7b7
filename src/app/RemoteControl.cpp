/*
 * Opens three network servers, for HTTP, WebSocket and TCP, and turns what their clients ask for
 * into calls on the main window and the production. Nothing listens until start(), which makes
 * each server a child of this object and hands over its callbacks before opening its port. Cuts,
 * transitions and fades go through the window's own request methods, while loaded media goes
 * through the input factory to the production. Tally is computed afresh from the production on
 * each request, so no copy of it is kept here.
 */
#include "app/RemoteControl.h"

#include "app/MainWindow.h"
#include "app/inputs/InputFactory.h"
#include "core/Logger.h"
#include "remote/HttpServer.h"
#include "remote/TcpApiServer.h"
#include "remote/WebSocketServer.h"
#include "sources/MediaFileSource.h"
#include "sources/media/MediaClip.h"
#include "studio/Engine.h"
#include "studio/Production.h"
#include "ui/transitions/TransitionBar.h"

#include <algorithm>

namespace sorvane {
namespace {

struct TcpTransition {
    const char* name;
    TransitionType type;
};

// Names are compared whole and case-sensitively, so "Fade" does not catch "FadeToBlack", which has
// its own branch in handleTcpApiFunction().
constexpr TcpTransition kTcpTransitions[] = {
    {"Fade", TransitionType::Fade},   {"Wipe", TransitionType::Wipe}, {"Slide", TransitionType::Slide},
    {"Zoom", TransitionType::Zoom},   {"Fly", TransitionType::Fly},   {"Cube", TransitionType::Cube},
    {"Merge", TransitionType::Merge},
};

/// 0 for a value that is not a number or does not fit.
int numberParameter(const QMap<QString, QString>& parameters, const QString& name, const QString& fallback)
{
    return parameters.value(name, fallback).toInt();
}

} // namespace

RemoteControl::RemoteControl(Engine& engine, Production& production, InputFactory& inputs, MainWindow& window)
    : m_engine(engine), m_production(production), m_inputs(inputs), m_window(window)
{
}

RemoteControl::~RemoteControl() = default;

void RemoteControl::start()
{
    // m_http doubles as the "already started" mark: a second call returns before it can replace
    // the servers or bind the ports again.
    if (m_http)
        return;
    startHttp();

    m_webSocket = new WebSocketServer(this);
    m_webSocket->setPagePort(kHttpPort);
    if (m_webSocket->start(kWebSocketPort))
        Logger::get()->info("WebSocket server started on port {}", m_webSocket->serverPort());

    m_tcp = new TcpApiServer(this);
    // Both callbacks are in place before the port opens, so the first client already finds them.
    m_tcp->functionHandler = [this](const QString& name, const QMap<QString, QString>& parameters) {
        return handleTcpApiFunction(name, parameters);
    };
    m_tcp->tallyProvider = [this] { return tallyString(); };
    if (m_tcp->start(kTcpPort))
        Logger::get()->info("TCP API started on port {}", m_tcp->serverPort());
}

void RemoteControl::startHttp()
{
    m_http = new HttpServer(this);
    m_http->setEngines(&m_engine.registry(), &m_engine.audio(), m_engine.outputs(), m_engine.recording(),
                       m_engine.compositor());
    m_http->setDebugCallbacks(
        [this](const QString& path, std::unique_ptr<MediaClip> clip) { return loadMediaFile(path, std::move(clip)); },
        [this] { m_window.onCutRequested(); }, [this] { return m_window.startStreamHook(); },
        [this] { m_window.stopAllStreams(); });
    // An overlay input added from outside needs a card, or the cards would act on the wrong inputs.
    connect(m_http, &HttpServer::inputAdded, &m_production, [this] {
        emit m_production.inputsChanged();
        emit m_production.tallyChanged();
        emit m_production.overlaysChanged();
    });
    connect(m_http, &HttpServer::overlaysChanged, &m_production, &Production::overlaysChanged);
    if (m_http->start(kHttpPort))
        Logger::get()->info("HTTP API started on port {}", m_http->serverPort());
}

SourceId RemoteControl::loadMediaFile(const QString& path, std::unique_ptr<MediaClip> clip)
{
    if (!m_engine.isRunning())
        return kNoSource;
    const std::shared_ptr<MediaFileSource> media = m_inputs.makeMediaFile(path, false);
    // Started before it is added: a clip that cannot play leaves no input behind in the
    // production.
    if (!media->start(std::move(clip))) {
        Logger::get()->warn("debug/loadMedia: cannot play: {}", path);
        return kNoSource;
    }
    m_production.addSourceAsScene(media);
    Logger::get()->info("debug/loadMedia: loaded '{}' id={}", path, media->id());
    return media->id();
}

bool RemoteControl::handleTcpApiFunction(const QString& name, const QMap<QString, QString>& parameters)
{
    // A missing Input becomes 0, as does one that is not a number. PreviewInput refuses 0 because
    // inputs count from 1, and such a call ends as an unknown function.
    const int input = numberParameter(parameters, "Input", "0");
    // A peer gets the durations that the operator can choose: a long one would hold every cut that follows.
    const int durationMs = std::clamp(numberParameter(parameters, "Duration", "500"),
                                      TransitionBar::kDurationsMs.front(), TransitionBar::kDurationsMs.back());
    if (name == "Cut" || name == "CutDirect") {
        m_window.onCutRequested();
        return true;
    }
    for (const TcpTransition& transition : kTcpTransitions) {
        if (name == transition.name) {
            m_window.onTransitionRequested(transition.type, durationMs);
            return true;
        }
    }
    if (name == "PreviewInput" && input > 0) {
        m_window.onInputGoClicked(input);
        return true;
    }
    if (name == "FadeToBlack") {
        m_window.onFtbRequested();
        return true;
    }
    Logger::get()->warn("TcpApi: unknown function '{}'", name);
    return false;
}

// Empty while the production is not running. With four listed inputs, 2 on program and 3 on
// preview, the result is "0120".
QByteArray RemoteControl::tallyString() const
{
    if (!m_production.isRunning())
        return {};
    const int programInput = m_production.inputForScene(m_production.programIndex());
    const int previewInput = m_production.inputForScene(m_production.previewIndex());
    const int count = int(m_production.registry().listedSources().size());
    QByteArray tally(count, '0');
    for (int number = 1; number <= count; ++number) {
        // Program is tested first, so an input that is on both program and preview shows as "1".
        // Input numbers start at 1 and characters at 0, hence the number - 1.
        if (number == programInput)
            tally[number - 1] = '1';
        else if (number == previewInput)
            tally[number - 1] = '2';
    }
    return tally;
}

} // namespace sorvane
