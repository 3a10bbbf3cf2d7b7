#pragma once

#include "engine/Texture.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace sorvane {

class Engine;
class ScaledCopies;
class TextureGrabber;
class TextureSurface;

/// Shows one of the compositor's textures with its proportions kept. GUI thread only.
class TextureView : public QWidget {
    Q_OBJECT

public:
    /// One OpenGL widget makes Qt compose its whole window through OpenGL at every repaint. A graphics card does not
    /// notice. A software renderer spends several times longer on that than on the show itself, and does far better
    /// when the small picture is read back and painted like any other.
    enum class Route { OpenGL, ReadBack };

    static Route fastestRoute();

    /// @p surround fills what the picture leaves free.
    explicit TextureView(const QColor& surround, Route route = fastestRoute(), QWidget* parent = nullptr);
    ~TextureView() override;

    /// The texture must stay alive until the next call. An invalid one shows nothing. @p revision, the compositor's
    /// number for what the texture shows, lets views that share their copies scale it once.
    void showTexture(const Texture& texture, uint64_t revision = 0);

    /// For a view that shows the engine's pictures as they are drawn: a read back picture then scales in the
    /// engine's context, one picture late while they keep coming, with no wait of its own. Views given the same
    /// @p shared copies must be given the revision of every texture.
    void readBackWith(Engine& engine, std::shared_ptr<ScaledCopies> shared = nullptr);

    /// Where the picture lies in the widget.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSurface();

    QColor m_surround;
    Texture m_texture;
    uint64_t m_picture = 0; ///< The revision of the picture shown, or the count of those shown without one.

    // One of the two, by route.
    TextureSurface* m_surface = nullptr;
    std::unique_ptr<TextureGrabber> m_grabber;
    QTimer m_catchUp; ///< Paints the last picture once no newer one has come for a while.
};

} // namespace sorvane
