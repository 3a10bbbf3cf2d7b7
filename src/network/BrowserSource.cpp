/*
 * Turns a web address into video frames, with several producers feeding one slot, m_latestFrame.
 * start() draws the page's HTML as rich text at once, then, if a browser was found, runs a
 * one-shot screenshot and launches a DevTools session. From then on the capture timer asks the
 * session for pictures while it is connected and tries one-shot runs while it is not. Each picture
 * ends in store(), which numbers it and swaps it in under m_frameMutex, the lock acquireFrame()
 * takes to read it. Changes of address go through navigate(), and stop() ends the timer before the
 * helper programs.
 */
#include "network/BrowserSource.h"

#include "core/Files.h"
#include "core/Logger.h"
#include "sources/FrameImage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <mutex>

namespace sorvane {
namespace {

// Bounds for resize(), applied to each side on its own: a request for 10x5000 becomes 64x4320.
constexpr QSize kSmallest{64, 64};
constexpr QSize kLargest{7680, 4320};
// Passed to curl as its own limit, so a server that never answers still leads to
// onFetchFinished(), with a non-zero exit code.
constexpr int kFetchTimeoutSeconds = 10;
constexpr const char* kFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";

/// The GPU choice of the first browser input of the process, which the flags were set up with.
std::once_flag gChromiumFlagsOnce;
bool gFirstDisableGpu = false;

qint64 wallClockMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Without the resource the template is a bare "%1", so the page shows just the address. The
// address is escaped because it lands in HTML: "?a=1&b=2" goes in as "?a=1&amp;b=2".
QString pageTemplate(const QString& name, const QString& url)
{
    const QByteArray text = readFile(":/browser/" + name).value_or(QByteArray("%1"));
    return QString::fromUtf8(text).trimmed().arg(url.toHtmlEscaped());
}

// The id keeps the files of two inputs apart: "/sorvane_browser_%1.png" with id 3 ends in
// sorvane_browser_3.png. The pattern brings its own leading slash.
QString temporaryPath(const char* pattern, SourceId id)
{
    return QDir::tempPath() + QString(pattern).arg(id);
}

QJsonObject describe(const char* type, const char* label, const QJsonValue& value)
{
    return {{"type", type}, {"label", label}, {"value", value}};
}

/// Ends a helper program that is no longer wanted, without hearing from it again.
void discard(QProcess*& process, int waitMs)
{
    if (!process)
        return;
    // Disconnected before the kill, or the finished signal it causes would reach the handlers, and
    // a deliberate stop would be logged as a failed capture.
    process->disconnect();
    process->kill();
    // Blocks the calling thread for up to waitMs; with 0, as at a navigation, there is no wait.
    process->waitForFinished(waitMs);
    // The caller's pointer is null from here on, so a second discard() does nothing and the next
    // run creates a new process. Deletion is left to the event loop.
    std::exchange(process, nullptr)->deleteLater();
}

} // namespace

// The session gets this->name() because the parameter of the same name has been moved from by
// then. Its callback reads m_state, which is declared before m_devTools and so already
// initialised.
BrowserSource::BrowserSource(SourceId id, std::string name, QString url, int width, int height)
    : QObject(),
      ISource(id, std::move(name)),
      m_url(std::move(url)),
      m_frameWidth(width),
      m_frameHeight(height),
      m_devTools(
          this->name(), [this] { return m_state == SourceState::Active; }, this)
{
    // A coarse timer may be off by about 5%, which would show as uneven pacing at intervals this
    // short.
    m_captureTimer.setTimerType(Qt::PreciseTimer);
    m_captureTimer.setInterval(1000 / m_fps);
    connect(&m_captureTimer, &QTimer::timeout, this, &BrowserSource::onCaptureTick);
    connect(&m_devTools, &DevToolsSession::screenshotReady, this, &BrowserSource::storeScaled);
}

BrowserSource::~BrowserSource()
{
    // The processes are children of this object and would otherwise live until ~QObject(), when
    // the members their handlers use are already gone.
    stop();
}

bool BrowserSource::start()
{
    if (m_state == SourceState::Active)
        return true;
    m_state = SourceState::Starting;
    initChromiumFlags();
    // Set ahead of the steps below, since acquireFrame() and the session's callback both go by
    // this state.
    m_state = SourceState::Active;

    loadContent(true);
    // Drawn here rather than at the first tick, so a frame exists as soon as start() returns. For
    // a remote address this is the loading page; the fetched one follows through m_htmlDirty.
    renderFallback();
    m_htmlDirty = false;
    captureOneShot();
    // The result is not needed: without a browser the input still runs, on the rich text rendering
    // alone.
    launchCdpSession();
    m_captureTimer.setInterval(1000 / std::max(m_fps, 1));
    m_captureTimer.start();
    Logger::get()->info("BrowserSource '{}' started (fallback HTML renderer) url={} res={}x{} fps={}", name(), m_url,
                        m_frameWidth, m_frameHeight, m_fps);
    return true;
}

void BrowserSource::stop()
{
    // The timer goes first, so that no tick starts a new capture while the processes are being
    // ended. The picture file goes after its writer has been killed. A second call finds null
    // pointers and a stopped timer.
    m_captureTimer.stop();
    discard(m_fetchProcess, 500);
    discard(m_oneShotProcess, 1500);
    m_devTools.stop();
    if (!m_oneShotPngPath.isEmpty())
        QFile::remove(m_oneShotPngPath);
    m_state = SourceState::Idle;
    Logger::get()->info("BrowserSource '{}' stopped", name());
}

FramePtr BrowserSource::acquireFrame()
{
    if (m_state != SourceState::Active)
        return nullptr;
    // The lock covers just the copy of the pointer. Until a new picture is stored, callers get the
    // same frame again, recognisable by its sequence.
    const QMutexLocker lock(&m_frameMutex);
    return m_latestFrame;
}

SourceInfo BrowserSource::info() const
{
    return {.id = id(), .name = name(), .width = m_frameWidth, .height = m_frameHeight, .fps = double(m_fps)};
}

QJsonObject BrowserSource::propertySchema() const
{
    // The keys are the ones setProperty() understands, so a change made to one list belongs in the
    // other too.
    return {
        {"url", describe("string", "URL", m_url)},
        {"width", describe("int", "Largeur", m_frameWidth)},
        {"height", describe("int", "Hauteur", m_frameHeight)},
        {"fps", describe("int", "FPS", m_fps)},
        {"engineVersion", describe("string", "Version", m_engineVersion == 1 ? "V115" : "V103")},
        {"disableGpu", describe("bool", "Désactiver GPU", m_disableGpu)},
        {"customCss", describe("string", "CSS personnalisé", m_customCss)},
        {"mouseEnabled", describe("bool", "Souris activée", m_mouseEnabled)},
        {"keyboardEnabled", describe("bool", "Clavier activé", m_keyboardEnabled)},
    };
}

// For numbers and switches, a value of the wrong type falls back on the present one: a width of
// "abc" calls resize() with the size already in use. An engine version other than "V103" counts as
// the newer one, and unknown keys are ignored.
void BrowserSource::setProperty(const QString& key, const QJsonValue& value)
{
    if (key == "url")
        navigate(value.toString());
    else if (key == "width")
        resize(value.toInt(m_frameWidth), m_frameHeight);
    else if (key == "height")
        resize(m_frameWidth, value.toInt(m_frameHeight));
    else if (key == "fps")
        setFps(value.toInt(m_fps));
    else if (key == "engineVersion")
        m_engineVersion = value.toString() == "V103" ? 0 : 1;
    else if (key == "disableGpu")
        m_disableGpu = value.toBool(m_disableGpu);
    else if (key == "customCss")
        setCustomCss(value.toString());
    else if (key == "mouseEnabled")
        m_mouseEnabled = value.toBool(m_mouseEnabled);
    else if (key == "keyboardEnabled")
        m_keyboardEnabled = value.toBool(m_keyboardEnabled);
}

// While idle this only records the address, which start() then loads. While active the last
// picture stays up until the new page brings one, as no loading page is asked for.
void BrowserSource::navigate(const QString& newUrl)
{
    m_url = newUrl;
    m_html.clear();
    m_htmlDirty = false;
    if (m_state == SourceState::Active) {
        // The page is read or fetched as at a start, and whatever the previous fetch brings is of no use now.
        discard(m_fetchProcess, 0);
        loadContent(false);
    }
    // Zero lifts the wait between one-shot runs. Otherwise the new page could go without a
    // screenshot for up to five seconds.
    m_lastOneShotMs = 0;
    if (m_state == SourceState::Active) {
        if (m_devTools.isConnected())
            m_devTools.navigate(newUrl);
        else
            captureOneShot();
    }
    Logger::get()->info("BrowserSource '{}' navigating to {}", name(), newUrl);
}

// No process is restarted: later renderings and one-shot runs read the new size, and storeScaled()
// fits whatever arrives in another one.
void BrowserSource::resize(int width, int height)
{
    width = std::clamp(width, kSmallest.width(), kLargest.width());
    height = std::clamp(height, kSmallest.height(), kLargest.height());
    if (width == m_frameWidth && height == m_frameHeight)
        return;
    m_frameWidth = width;
    m_frameHeight = height;
    Logger::get()->info("BrowserSource '{}' resized to {}x{}", name(), width, height);
}

void BrowserSource::setFps(int fps)
{
    // The lower bound also keeps the division below from zero. In whole milliseconds the interval
    // runs from 1000 at 1 fps to 16 at 60 fps. A stopped timer is left alone, as start() sets its
    // interval.
    fps = std::clamp(fps, 1, 60);
    if (fps == m_fps)
        return;
    m_fps = fps;
    if (m_captureTimer.isActive())
        m_captureTimer.setInterval(1000 / m_fps);
}

void BrowserSource::setCustomCss(const QString& css)
{
    m_customCss = css;
    // The text fallback has no style sheets to add it to, and the browsers take no style of ours.
}

void BrowserSource::executeJavaScript(const QString&)
{
    Logger::get()->warn("BrowserSource: executeJavaScript() requires Qt WebEngine (not available)");
}

// The frame size goes along because x and y are fractions of the area, not pixels.
void BrowserSource::mousePress(int button, int clickCount, int modifiers, double x, double y)
{
    if (m_mouseEnabled)
        m_devTools.dispatchMouse("mousePressed", button, clickCount, modifiers, x, y, 0, 0,
                                 {m_frameWidth, m_frameHeight});
}

void BrowserSource::mouseRelease(int button, int clickCount, int modifiers, double x, double y)
{
    if (m_mouseEnabled)
        m_devTools.dispatchMouse("mouseReleased", button, clickCount, modifiers, x, y, 0, 0,
                                 {m_frameWidth, m_frameHeight});
}

void BrowserSource::mouseMove(int modifiers, double x, double y)
{
    // A move belongs to no button, hence -1, which lies outside the button numbers 0 to 2.
    if (m_mouseEnabled)
        m_devTools.dispatchMouse("mouseMoved", -1, 0, modifiers, x, y, 0, 0, {m_frameWidth, m_frameHeight});
}

void BrowserSource::wheel(int modifiers, double x, double y, double deltaX, double deltaY)
{
    if (m_mouseEnabled)
        m_devTools.dispatchMouse("mouseWheel", -1, 0, modifiers, x, y, deltaX, deltaY, {m_frameWidth, m_frameHeight});
}

void BrowserSource::keyPress(int qtKey, const QString& text, int modifiers)
{
    if (!m_keyboardEnabled)
        return;
    // A key that types something needs both events, in this order: "a" sends keyDown, then char.
    // An arrow key, with no text, sends keyDown alone.
    m_devTools.dispatchKey("keyDown", qtKey, text, modifiers);
    if (!text.isEmpty())
        m_devTools.dispatchKey("char", qtKey, text, modifiers);
}

void BrowserSource::keyRelease(int qtKey, const QString& text, int modifiers)
{
    if (m_keyboardEnabled)
        m_devTools.dispatchKey("keyUp", qtKey, text, modifiers);
}

// The HTML is redrawn only after it has changed. captureOneShot() may be called at each tick,
// since it limits itself: at 30 fps some 150 ticks pass between two runs.
void BrowserSource::onCaptureTick()
{
    if (m_state != SourceState::Active)
        return;
    if (m_htmlDirty) {
        renderFallback();
        m_htmlDirty = false;
    }
    if (m_devTools.isConnected())
        m_devTools.requestScreenshot();
    else
        captureOneShot();
}

void BrowserSource::initChromiumFlags()
{
    const auto log = Logger::get();
    // The environment belongs to the whole process, so only the first input to start writes the
    // flags; a later one with another GPU choice gets just the warning below.
    std::call_once(gChromiumFlagsOnce, [this, &log] {
        gFirstDisableGpu = m_disableGpu;
        QString flags = qEnvironmentVariable(kFlagsVariable);
        const auto append = [&flags](const QString& more) { flags += (flags.isEmpty() ? "" : " ") + more; };
        if (m_disableGpu)
            append("--disable-gpu --disable-gpu-compositing --disable-software-rasterizer");
        // Flags already in the environment are kept, and an autoplay policy among them wins.
        // "--foo" becomes "--foo --autoplay-policy=no-user-gesture-required".
        if (!flags.contains("--autoplay-policy"))
            append("--autoplay-policy=no-user-gesture-required");
        qputenv(kFlagsVariable, flags.toUtf8());
        log->info("BrowserSource Chromium flags: {}", flags);
    });
    if (m_disableGpu != gFirstDisableGpu)
        log->warn("BrowserSource: GPU disable flag mismatch — first renderer used disableGpu={}, requested "
                  "disableGpu={}. Restart Sorvane to change this setting.",
                  gFirstDisableGpu, m_disableGpu);
}

void BrowserSource::loadContent(bool showLoadingPage)
{
    if (const std::optional<QString> path = localPagePath(m_url)) {
        m_resources = PageResources::NextToFile;
        m_pageFolder = QFileInfo(*path).absolutePath();
        QFile file(*path);
        // A file that cannot be opened leaves m_html and the dirty flag as they were.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_html = QString::fromUtf8(file.readAll());
            m_htmlDirty = true;
        }
        return;
    }
    // Both are reset because the previous address may have been a local file, whose folder must
    // not go on serving a page from the network.
    m_resources = PageResources::None;
    m_pageFolder.clear();
    if (showLoadingPage) {
        m_html = pageTemplate("loading.html", m_url);
        m_htmlDirty = true;
    }
    startFetch();
}

void BrowserSource::startFetch()
{
    discard(m_fetchProcess, 0);
    auto* process = new QProcess(this);
    m_fetchProcess = process;
    // The process is captured so that onFetchFinished() can tell which fetch has ended, even after
    // m_fetchProcess points to a newer one.
    connect(process, &QProcess::finished, this, [this, process](int exitCode) { onFetchFinished(process, exitCode); });
    // curl follows redirects (-L), and "--" keeps an address that begins with a dash from being
    // read as an option.
    process->start("curl", {"-sL", "--max-time", QString::number(kFetchTimeoutSeconds), "--", m_url});
}

void BrowserSource::onFetchFinished(QProcess* process, int exitCode)
{
    if (process != m_fetchProcess)
        return;
    // The exit code tells of the transfer, not of the HTTP status: a timeout gives the unavailable
    // page, whereas a 404 exits with 0 and shows what the server sent. Drawing waits for the next
    // tick.
    m_html =
        exitCode != 0 ? pageTemplate("unavailable.html", m_url) : QString::fromUtf8(process->readAllStandardOutput());
    m_htmlDirty = true;
}

void BrowserSource::renderFallback()
{
    store(renderPage(m_html, m_url, {m_frameWidth, m_frameHeight}, m_resources, m_pageFolder));
}

void BrowserSource::store(const QImage& image)
{
    // Converted before the lock is taken, so acquireFrame() never waits for more than a pointer
    // swap. If no frame can be made, the previous one stays.
    const std::shared_ptr<AVFrameBundle> frame = frameFromImage(image, &m_pool);
    if (!frame)
        return;
    // Numbered before it is published, because other threads may hold the frame afterwards. The
    // first frame gets 1.
    frame->sequence = ++m_frameCount;
    const QMutexLocker lock(&m_frameMutex);
    m_latestFrame = frame;
}

// A capture begun before a resize arrives in the old size, such as 1920x1080 when 1280x720 is now
// wanted. It is stretched to fit, without regard to its proportions.
void BrowserSource::storeScaled(const QImage& image)
{
    const QSize size(m_frameWidth, m_frameHeight);
    store(image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString BrowserSource::findBrowserExecutable()
{
    // Install places of another system; on this one they are read relative to the working folder.
    static const QStringList kCandidates{
        "C:/Program Files/Google/Chrome/Application/chrome.exe",
        "C:/Program Files (x86)/Google/Chrome/Application/chrome.exe",
        "C:/Program Files (x86)/Microsoft/Edge/Application/msedge.exe",
        "C:/Program Files/Microsoft/Edge/Application/msedge.exe",
    };
    for (const QString& candidate : kCandidates) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

void BrowserSource::searchBrowser(bool logResult)
{
    // One search per input, with an empty result remembered too, so a browser installed later goes
    // unnoticed. In start() the one-shot capture comes first, so its call is the one that logs.
    if (std::exchange(m_browserSearched, true))
        return;
    m_browserPath = findBrowserExecutable();
    if (!logResult)
        return;
    if (m_browserPath.isEmpty())
        Logger::get()->warn("BrowserSource '{}': no headless browser found (Chrome/Edge). Falling back to "
                            "QTextDocument-only renderer.",
                            name());
    else
        Logger::get()->info("BrowserSource '{}': headless browser = {}", name(), m_browserPath);
}

QStringList BrowserSource::oneShotArguments(const QString& url, QSize size, const QString& profileDir,
                                            const QString& pngPath)
{
    // A profile folder of its own keeps the run from being handed to a browser the user already
    // has open. The virtual time budget lets the page's scripts and timers advance before the
    // picture is taken.
    return QStringList{"--headless=new", "--disable-gpu", "--hide-scrollbars"} + browserSandboxSwitch() +
           QStringList{
               "--mute-audio",
               "--disable-features=Translate,InterestFeedContentSuggestions",
               "--user-data-dir=" + profileDir,
               QString("--window-size=%1,%2").arg(size.width()).arg(size.height()),
               "--virtual-time-budget=4000",
               "--screenshot=" + pngPath,
               "--",
               url,
           };
}

void BrowserSource::captureOneShot()
{
    searchBrowser(true);
    if (m_browserPath.isEmpty())
        return;
    // One run at a time, as all runs of this input share a picture file and a profile.
    if (m_oneShotProcess && m_oneShotProcess->state() != QProcess::NotRunning)
        return;
    const qint64 now = wallClockMs();
    // After a run at 10000 ms, a call at 14000 returns here and one at 15000 goes on. Zero means
    // no wait.
    if (m_lastOneShotMs != 0 && now - m_lastOneShotMs < kOneShotIntervalMs)
        return;
    // Noted before the launch, so a run that fails is not repeated at the next tick either.
    m_lastOneShotMs = now;

    if (m_oneShotPngPath.isEmpty())
        m_oneShotPngPath = temporaryPath("/sorvane_browser_%1.png", id());
    if (m_oneShotProfileDir.isEmpty()) {
        m_oneShotProfileDir = temporaryPath("/sorvane_browser_profile_%1", id());
        QDir().mkpath(m_oneShotProfileDir);
    }
    if (!m_oneShotProcess) {
        m_oneShotProcess = new QProcess(this);
        m_oneShotProcess->setProcessChannelMode(QProcess::MergedChannels);
        // Connected once, when the process object is created. It is reused for later runs, and
        // connecting each time would store every picture several times.
        connect(m_oneShotProcess, &QProcess::finished, this, &BrowserSource::onOneShotFinished);
    }
    // With the old picture gone, a run that writes nothing is reported as unreadable instead of
    // showing the previous page again.
    QFile::remove(m_oneShotPngPath);
    m_oneShotProcess->start(
        m_browserPath, oneShotArguments(m_url, {m_frameWidth, m_frameHeight}, m_oneShotProfileDir, m_oneShotPngPath));
}

void BrowserSource::onOneShotFinished(int exitCode, QProcess::ExitStatus status)
{
    // On any failure here or below, the last stored frame stays on show.
    if (exitCode != 0 || status != QProcess::NormalExit) {
        Logger::get()->warn("BrowserSource '{}': headless capture exit={} status={}", name(), exitCode, int(status));
        return;
    }
    if (m_oneShotPngPath.isEmpty())
        return;
    QImageReader reader(m_oneShotPngPath);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        Logger::get()->warn("BrowserSource '{}': headless PNG unreadable at {}", name(), m_oneShotPngPath);
        return;
    }
    storeScaled(image);
}

bool BrowserSource::launchCdpSession()
{
    searchBrowser(false);
    if (m_browserPath.isEmpty()) {
        Logger::get()->warn("BrowserSource '{}': no Chrome/Edge for CDP session, skipping.", name());
        return false;
    }
    // Separate from the one-shot profile, because both browsers may run at the same time.
    if (m_cdpProfileDir.isEmpty()) {
        m_cdpProfileDir = temporaryPath("/sorvane_cdp_profile_%1", id());
        QDir().mkpath(m_cdpProfileDir);
    }
    m_devTools.launch(m_browserPath, m_url, {m_frameWidth, m_frameHeight}, m_cdpProfileDir);
    return true;
}

} // namespace sorvane
