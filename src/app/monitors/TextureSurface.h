#pragma once

#include "app/monitors/TexturePainter.h"

#include <QOpenGLWidget>

#include <optional>

namespace sorvane {

/// An OpenGL widget filled by one of the compositor's textures, whose pixels never leave the graphics card.
/// GUI thread only.
class TextureSurface : public QOpenGLWidget {
public:
    using QOpenGLWidget::QOpenGLWidget;
    ~TextureSurface() override;

    void showTexture(const Texture& texture);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releasePainter();

    Texture m_texture;
    std::optional<TexturePainter> m_painter;
};

} // namespace sorvane
