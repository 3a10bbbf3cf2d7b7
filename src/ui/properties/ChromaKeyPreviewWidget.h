#pragma once

#include "engine/effects/ChromaKeySettings.h"
#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"
#include "sources/SourceId.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace sorvane {

class ChromaKeyManager;
class SourceRegistry;

/// The input's newest picture keyed on the processor, the same way as the program output keys it, over a
/// checkerboard. It follows the key about 30 times a second while it is shown. GUI thread only.
class ChromaKeyPreviewWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kArea{480, 270};

    /// The key is looked up on every refresh, so that an input which leaves the production takes nothing with it.
    ChromaKeyPreviewWidget(SourceRegistry* sources, SourceId inputId, const ChromaKeyManager* chromaKeys,
                           QWidget* parent = nullptr);

    QSize sizeHint() const override { return kArea; }

    const QImage& keyedImage() const { return m_keyed; }

    /// Fits @p frame into @p keyed, keeping its aspect ratio, and keys it; what it does not cover is transparent.
    static void key(const AVFrameBundle& frame, const ChromaKeySettings& settings, QImage& keyed);

    /// Squares of 12 pixels, the top-left one light.
    static QImage buildCheckerboard(int width, int height);

public slots:
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SourceRegistry* m_sources;
    SourceId m_inputId;
    const ChromaKeyManager* m_chromaKeys;
    QTimer m_timer;
    QImage m_keyed;
    QImage m_checkerboard;

    // What the keyed image shows, so that an unchanged picture under an unchanged key costs nothing.
    PictureIdentity m_shown;
    std::optional<ChromaKeySettings> m_shownSettings;
};

} // namespace sorvane
