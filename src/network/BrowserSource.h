#pragma once

#include "network/DevToolsSession.h"
#include "network/PageRenderer.h"
#include "sources/FramePool.h"
#include "sources/ISource.h"

#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <atomic>

namespace sorvane {

/// The input that shows a web page. Its frames come from a headless browser when one is installed where it is looked
/// for: one-shot screenshots, or a DevTools session that also takes the preview's mouse and keyboard. Without one the
/// page's HTML is fetched with curl (or read from disk) and drawn as rich text. GUI thread, except acquireFrame().
class BrowserSource : public QObject, public ISource {
    Q_OBJECT

public:
    static constexpr int kOneShotIntervalMs = 5000;

    BrowserSource(SourceId id, std::string name, QString url, int width, int height);
    ~BrowserSource() override;

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceState state() const override { return m_state; }
    SourceInfo info() const override;
    QJsonObject propertySchema() const override;
    void setProperty(const QString& key, const QJsonValue& value) override;

    const QString& url() const { return m_url; }
    int frameWidth() const { return m_frameWidth; }
    int frameHeight() const { return m_frameHeight; }
    int fps() const { return m_fps; }
    int engineVersion() const { return m_engineVersion; }
    void setEngineVersion(int version) { m_engineVersion = version; }
    bool disableGpu() const { return m_disableGpu; }
    void setDisableGpu(bool disable) { m_disableGpu = disable; }
    const QString& customCss() const { return m_customCss; }

    void navigate(const QString& newUrl);
    void reload() { navigate(m_url); }
    void resize(int width, int height);
    void setFps(int fps);
    void setCustomCss(const QString& css);
    void goBack() {}
    void goForward() {}
    void executeJavaScript(const QString& script);

    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    bool keyboardEnabled() const { return m_keyboardEnabled; }
    void setKeyboardEnabled(bool enabled) { m_keyboardEnabled = enabled; }

    // Input from the preview: positions are 0..1 of its area, modifiers in the browser's encoding
    // (Alt 1, Control 2, Meta 4, Shift 8), buttons 0 left, 1 middle, 2 right.
    void mousePress(int button, int clickCount, int modifiers, double x, double y);
    void mouseRelease(int button, int clickCount, int modifiers, double x, double y);
    void mouseMove(int modifiers, double x, double y);
    void wheel(int modifiers, double x, double y, double deltaX, double deltaY);
    void keyPress(int qtKey, const QString& text, int modifiers);
    void keyRelease(int qtKey, const QString& text, int modifiers);

    /// The browser the one-shot and DevTools producers run: the first of a fixed list that exists, or empty.
    static QString findBrowserExecutable();

    /// The arguments of a one-shot screenshot run; the address comes last, after "--".
    static QStringList oneShotArguments(const QString& url, QSize size, const QString& profileDir,
                                        const QString& pngPath);

public slots:
    void onCaptureTick();

private:
    void initChromiumFlags();
    /// Reads a local page, or fetches the address; a page being fetched may show "Loading..." meanwhile.
    void loadContent(bool showLoadingPage);
    void startFetch();
    void onFetchFinished(QProcess* process, int exitCode);
    void renderFallback();
    void store(const QImage& image);
    void storeScaled(const QImage& image);
    void searchBrowser(bool logResult);
    void captureOneShot();
    void onOneShotFinished(int exitCode, QProcess::ExitStatus status);
    bool launchCdpSession();

    QString m_url;
    int m_frameWidth;
    int m_frameHeight;
    int m_fps = 30;
    int m_engineVersion = 1;
    bool m_disableGpu = false;
    QString m_customCss;
    bool m_mouseEnabled = false;
    bool m_keyboardEnabled = false;
    QTimer m_captureTimer;

    QMutex m_frameMutex;
    FramePtr m_latestFrame;
    FramePool m_pool{3};
    std::atomic<uint64_t> m_frameCount{0};
    std::atomic<SourceState> m_state{SourceState::Idle};

    QString m_html;
    bool m_htmlDirty = false;
    PageResources m_resources = PageResources::None;
    QString m_pageFolder;
    QProcess* m_fetchProcess = nullptr;

    QProcess* m_oneShotProcess = nullptr;
    QString m_browserPath;
    QString m_oneShotPngPath;
    QString m_oneShotProfileDir;
    qint64 m_lastOneShotMs = 0;
    bool m_browserSearched = false;

    DevToolsSession m_devTools;
    QString m_cdpProfileDir;
};

} // namespace sorvane
