#pragma once

#include "app/monitors/TexturePainter.h"
#include "engine/Texture.h"

#include <QOpenGLWidget>

#include <optional>

class QScreen;

namespace sorvane {

class SceneCompositor;
class SourceRegistry;

/// A window of six framed tiles: preview, program and four that stay empty. It samples the compositor's own textures
/// through the shared contexts and repaints only when asked. GUI thread only.
class MultiviewWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit MultiviewWidget(QWidget* parent = nullptr);
    ~MultiviewWidget() override;

    /// Neither is owned, and no tile draws from them.
    void setSources(const SourceRegistry* registry, const SceneCompositor* compositor);

    /// Both must stay alive until the next call; an invalid one leaves its tile empty. Call update() afterwards.
    void setTextures(const Texture& preview, const Texture& program);

    void showFullScreenOn(QScreen* screen);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    const SourceRegistry* m_registry = nullptr;
    const SceneCompositor* m_compositor = nullptr;
    Texture m_previewTexture;
    Texture m_programTexture;
    std::optional<TexturePainter> m_texturePainter;
};

} // namespace sorvane
