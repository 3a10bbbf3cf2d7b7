#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QEvent;
class QInputEvent;

namespace sorvane {

class BrowserSource;
class TextureView;

/// Passes the mouse and the keyboard over the preview on to the web page that the preview's first layer shows,
/// when there is one. The page decides, by its own switches, whether it takes them. GUI thread only.
class BrowserPreviewInput : public QObject {
    Q_OBJECT

public:
    using PreviewBrowser = std::function<std::shared_ptr<BrowserSource>()>;

    BrowserPreviewInput(TextureView& view, PreviewBrowser browser);

    /// Alt 1, Control 2, Meta 4, Shift 8, as the browser counts them.
    static int browserModifiers(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// 0..1 of the picture, from a position in @p widget.
    QPointF normalised(QObject* widget, QPointF position) const;
    void watch(QObject* object);

    TextureView& m_view;
    PreviewBrowser m_browser;
};

} // namespace sorvane
